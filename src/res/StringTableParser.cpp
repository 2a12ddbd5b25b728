/*
 * Turns the source text of a string table into entries sorted by number, or into one error
 * message. Each line passes through a number check, a UTF-8 decoder and the escape handling before
 * it is kept. Duplicates are looked for after sorting, when equal numbers are neighbours. The
 * first failure ends the work and empties the list, so a caller never gets part of a table.
 */
#include "res/StringTableParser.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>

namespace res {

namespace {

// The limit of five digits keeps the value at 99999 or less, so the sum cannot overflow before the
// range check. `number` is written only on success.
bool ParseNumber(const QByteArray& field, int& number) {
    if (field.isEmpty() || field.size() > 5) return false;
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // The test of the first digit refuses padded forms, so "128" is accepted and "0128" is not.
    if (value < 1 || value > 65535 || field[0] == '0') return false;
    number = value;
    return true;
}

// On failure `text` may hold the part already converted; `why` gives the reason, and the comma
// operator makes each such return false.
bool Unescape(const QString& raw, QString& text, QString& why) {
    text.clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\t') return why = QStringLiteral("a raw tab in the text (write \\t)"), false;
        if (c == u'\r') return why = QStringLiteral("a raw carriage return in the text (write \\r)"), false;
        if (c != u'\\') {
            text += c;
            continue;
        }
        // Steps onto the character after the backslash, so the loop then continues behind the
        // whole escape. The four characters a\nb become three.
        if (++i == raw.size()) return why = QStringLiteral("a lone backslash at the end"), false;
        switch (raw[i].unicode()) {
            case u'n':
                text += u'\n';
                break;
            case u'r':
                text += u'\r';
                break;
            case u't':
                text += u'\t';
                break;
            case u'\\':
                text += u'\\';
                break;
            default:
                return why = QStringLiteral("unknown escape \\%1").arg(raw[i]), false;
        }
    }
    return true;
}

}  // namespace

bool ParseStringTable(const QByteArray& source, std::vector<StringTableEntry>& entries, QString& error) {
    entries.clear();
    error.clear();
    // A final newline yields an empty last element, which is skipped. With CRLF line ends the
    // carriage return stays on the line and makes the table fail.
    const QList<QByteArray> lines = source.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNo = int(i) + 1;
        const QByteArray& line = lines[i];
        auto fail = [&](const QString& why) {
            error = QStringLiteral("line %1: %2").arg(lineNo).arg(why);
            entries.clear();
            return false;
        };
        if (line.isEmpty() || line.startsWith('#')) continue;
        // Only the first tab separates the fields. A second one ends up in the text, where
        // Unescape refuses it; an empty text is accepted.
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0) return fail(QStringLiteral("no tab between number and text"));
        StringTableEntry entry;
        entry.line = lineNo;
        if (!ParseNumber(line.left(tab), entry.number))
            return fail(QStringLiteral("\"%1\" is not a string number (1-65535)")
                            .arg(QString::fromLatin1(line.left(tab))));
        // Stateless makes a sequence cut off at the end of the line an error instead of waiting
        // for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString raw = decoder(line.mid(tab + 1));
        if (decoder.hasError()) return fail(QStringLiteral("the text is not UTF-8"));
        QString why;
        if (!Unescape(raw, entry.text, why)) return fail(why);
        entries.push_back(std::move(entry));
    }
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const StringTableEntry& a, const StringTableEntry& b) { return a.number < b.number; });
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].number == entries[i - 1].number) {
            error = QStringLiteral("line %1: number %2 already given on line %3")
                        .arg(entries[i].line)
                        .arg(entries[i].number)
                        .arg(entries[i - 1].line);
            entries.clear();
            return false;
        }
    }
    return true;
}

}  // namespace res
