#include "platform/registry/RegistryNames.h"

#include <algorithm>

namespace platform::registry {

namespace {

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool IsAscii(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

}  // namespace

// Names are nearly always ASCII, where folding is one subtraction; the full Unicode comparison is
// many times dearer and is kept for the rest. A difference between two ASCII letters at the same
// place decides, whatever follows.
bool SameName(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if ((x | y) >= 0x80) return a.compare(b, Qt::CaseInsensitive) == 0;
        if (x != y && AsciiLower(x) != AsciiLower(y)) return false;
    }
    if (a.size() == b.size()) return true;
    return !(IsAscii(a.mid(n)) && IsAscii(b.mid(n))) && a.compare(b, Qt::CaseInsensitive) == 0;
}

uint32_t FoldedHash(QStringView name) {
    uint64_t h = kHashStart;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        } else {
            if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), name[++i].unicode());
            c = QChar::toCaseFolded(c);
        }
        h = HashStep(h, c);
    }
    return HashEnd(h);
}

}  // namespace platform::registry
