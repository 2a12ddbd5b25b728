/*
 * Feeds byte strings to ParseStringTable and checks the result. The first test parses a mix of
 * comment, blank line and numbered texts and looks at the entries that come back. The second puts
 * a good line before each malformed one and expects failure, no entries and an error that names a
 * line.
 */
#include <gtest/gtest.h>

#include "res/StringTableParser.h"

using res::ParseStringTable;
using res::StringTableEntry;

TEST(StringTableParser, DecodesEscapesKeepsSpacesAndSortsByNumber) {
    const QByteArray source =
        "# comment\n"
        "\n"
        "300\ta\\tb\\\\n\n"
        "7\tline\\nbreak\\r\n"
        "65535\tError deleting \n"
        "12\t90\xC2\xB0 \xC3\x80 propos\n";
    std::vector<StringTableEntry> entries;
    QString error;
    ASSERT_TRUE(ParseStringTable(source, entries, error)) << error.toStdString();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].number, 7);
    EXPECT_EQ(entries[0].text, QStringLiteral("line\nbreak\r"));
    EXPECT_EQ(entries[1].text, QStringLiteral("90° À propos"));
    EXPECT_EQ(entries[2].text, QStringLiteral("a\tb\\n"));  // "\\" then "n" is a backslash and an n
    EXPECT_EQ(entries[3].number, 65535);
    EXPECT_EQ(entries[3].text, QStringLiteral("Error deleting "));
    EXPECT_EQ(entries[3].line, 5);
}

TEST(StringTableParser, RefusesMalformedLines) {
    struct Case {
        const char* name;
        QByteArray source;
    } cases[] = {
        {"no tab", "5 text\n"},
        {"empty number", "\ttext\n"},
        {"number zero", "0\ttext\n"},
        {"number above 16 bits", "65536\ttext\n"},
        {"signed number", "+5\ttext\n"},
        {"leading zero", "05\ttext\n"},
        {"letters", "12a\ttext\n"},
        {"unknown escape", "5\tC:\\temp\\x\n"},
        {"lone backslash", "5\ttext\\\n"},
        {"raw tab in text", "5\tone\ttwo\n"},
        {"carriage return line end", "5\ttext\r\n"},
        {"not utf-8", "5\t\xC3\x28\n"},
        {"duplicate number", "5\tone\n6\tx\n5\ttwo\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with one entry, so the check for an empty vector shows that a failed parse also
        // drops old contents.
        std::vector<StringTableEntry> entries(1);
        QString error;
        EXPECT_FALSE(ParseStringTable("1\tgood\n" + c.source, entries, error));
        EXPECT_TRUE(entries.empty());
        EXPECT_TRUE(error.startsWith(QStringLiteral("line "))) << error.toStdString();
    }
}
