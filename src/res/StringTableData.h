#pragma once

#include <cstddef>

// The tables generated from strings/*.tsv at build time (tools/StringTableTool.cpp writes them).
namespace res::detail {

struct StringEntry {
    int number;
    const char16_t* text;
    int length;
};

struct StringTable {
    const StringEntry* entries;  // sorted by number
    size_t count;
};

StringTable EnglishStrings();
StringTable FrenchStrings();

}  // namespace res::detail
