#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace res {

struct StringTableEntry {
    int number = 0;
    QString text;
    int line = 0;  // 1-based line in the source, for messages
};

// Parses a string table source: UTF-8 lines "NUMBER<TAB>TEXT", where TEXT may hold the escapes \n, \r,
// \t and \\ and nothing else after a backslash. Lines beginning with '#' and empty lines are skipped.
// NUMBER is 1 ... 65535 in plain decimal. A raw tab or carriage return in TEXT, a duplicate number or
// bytes that are not UTF-8 make the whole table fail: `error` then says which line and why.
// Entries come back sorted by number.
bool ParseStringTable(const QByteArray& source, std::vector<StringTableEntry>& entries, QString& error);

}  // namespace res
