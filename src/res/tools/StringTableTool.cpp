// Build step: turns the English and French string tables into a C++ source with two sorted arrays.
// Usage: orvanel_stringtable OUT.cpp EN.tsv FR.tsv. Fails (and writes nothing) on a malformed table or
// when the two tables do not hold the same numbers.
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <cstdio>

#include "res/StringTableParser.h"

namespace {

// Prints the reason for a failure together with the path, so the caller only has to stop.
bool Load(const char* path, std::vector<res::StringTableEntry>& entries) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", path);
        return false;
    }
    QString error;
    if (!res::ParseStringTable(file.readAll(), entries, error)) {
        std::fprintf(stderr, "%s: %s\n", path, qPrintable(error));
        return false;
    }
    return true;
}

// A char16_t literal that survives any source encoding: ASCII printables as they are, the rest escaped.
QByteArray Literal(const QString& text) {
    QByteArray out = "u\"";
    // Going through UTF-32 joins surrogate pairs into one code point, which the eight-digit escape
    // below needs.
    const std::u32string codepoints = text.toStdU32String();
    for (char32_t c : codepoints) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c == '?') {
            out += "\\?";  // keeps "??x" from ever reading as a trigraph
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c < 0x80) {
            // An octal escape ends after three digits at most, so the padding keeps a following
            // digit apart: a newline before "1" becomes \0121. A hex escape would swallow that
            // digit.
            out += QByteArray::number(int(c), 8).rightJustified(3, '0').prepend('\\');
        } else if (c <= 0xFFFF) {
            out += "\\u" + QByteArray::number(uint(c), 16).rightJustified(4, '0');
        } else {
            // Code points above U+FFFF need the long form, for example \U0001f600.
            out += "\\U" + QByteArray::number(uint(c), 16).rightJustified(8, '0');
        }
    }
    out += '"';
    return out;
}

// Writes one row for each entry, such as {5, u"Hi", 2}. The last number is the length in UTF-16
// units without the terminator, so a character outside the basic plane counts as two. Nothing is
// sorted here: the entries must arrive in the order the arrays are to have.
QByteArray Table(const char* name, const std::vector<res::StringTableEntry>& entries) {
    QByteArray out = "constexpr StringEntry k" + QByteArray(name) + "[] = {\n";
    for (const auto& e : entries)
        out += "    {" + QByteArray::number(e.number) + ", " + Literal(e.text) + ", " +
               QByteArray::number(e.text.size()) + "},\n";
    out += "};\n";
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUT.cpp EN.tsv FR.tsv\n", argv[0]);
        return 2;
    }
    std::vector<res::StringTableEntry> en, fr;
    if (!Load(argv[2], en) || !Load(argv[3], fr)) return 1;
    // An empty table would produce an array without elements, which standard C++ does not allow.
    // Only English is tested, because an empty French table fails the comparison below.
    if (en.empty()) {
        std::fprintf(stderr, "%s: no strings\n", argv[2]);
        return 1;
    }

    QSet<int> enNumbers, frNumbers;
    for (const auto& e : en) enNumbers.insert(e.number);
    for (const auto& e : fr) frNumbers.insert(e.number);
    bool same = true;
    // Both directions are checked, and each missing number is reported before the tool gives up,
    // so one run shows all the gaps.
    for (const auto& e : en)
        if (!frNumbers.contains(e.number))
            same = false, std::fprintf(stderr, "%s: %d missing\n", argv[3], e.number);
    for (const auto& e : fr)
        if (!enNumbers.contains(e.number))
            same = false, std::fprintf(stderr, "%s: %d missing\n", argv[2], e.number);
    if (!same) return 1;

    QByteArray out =
        "// Generated from strings/en.tsv and strings/fr.tsv; edit those instead.\n"
        "#include \"res/StringTableData.h\"\n\nnamespace res::detail {\nnamespace {\n";
    out += Table("English", en) + Table("French", fr);
    out +=
        "}  // namespace\n\n"
        "StringTable EnglishStrings() { return {kEnglish, sizeof kEnglish / sizeof kEnglish[0]}; }\n"
        "StringTable FrenchStrings() { return {kFrench, sizeof kFrench / sizeof kFrench[0]}; }\n\n"
        "}  // namespace res::detail\n";
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier output intact. The conditions run from left to right, and commit is
    // reached only after a complete write.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    return 0;
}
