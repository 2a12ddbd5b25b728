#include "platform/CaseFoldedOrder.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

namespace {

// A case-folded text key: its first four code units packed for a quick first comparison, then all of
// it in a shared buffer.
struct TextKey {
    uint64_t head;
    uint32_t offset;
    uint32_t length;
    uint32_t index;
};

// Writes `text` case-folded at `out`, which has room for it: folding keeps every unit's length (a
// unit outside a pair stays one, a pair stays two). Returns the end.
char16_t* Folded(const QString& text, char16_t* out) {
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = s[k];
        if (c < 0x80) {
            *out++ = c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && k + 1 < n && QChar::isLowSurrogate(s[k + 1])) {
            const char32_t u = QChar::toCaseFolded(QChar::surrogateToUcs4(c, s[k + 1]));
            *out++ = QChar::highSurrogate(u);
            *out++ = QChar::lowSurrogate(u);
            ++k;
        } else {
            *out++ = char16_t(QChar::toCaseFolded(char32_t(c)));
        }
    }
    return out;
}

}  // namespace

std::vector<uint32_t> CaseFoldedOrder(const std::vector<const QString*>& texts, FoldedTies ties) {
    size_t total = 0;
    for (const QString* text : texts) total += size_t(text->size());
    std::u16string folded(total, u'\0');
    std::vector<TextKey> keys;
    keys.reserve(texts.size());
    char16_t* const base = folded.data();
    char16_t* end = base;
    for (size_t i = 0; i < texts.size(); ++i) {
        char16_t* const start = end;
        end = Folded(*texts[i], start);
        keys.push_back({0, uint32_t(start - base), uint32_t(end - start), uint32_t(i)});
    }
    // Keys often share a beginning ("img_", a folder path); comparing from where they first differ
    // lets the packed units decide most comparisons.
    const std::u16string_view all(folded);
    size_t common = keys.empty() ? 0 : keys[0].length;
    for (const TextKey& key : keys) {
        size_t k = 0;
        while (k < common && k < key.length && all[keys[0].offset + k] == all[key.offset + k]) ++k;
        common = k;
    }
    for (TextKey& key : keys) {
        key.offset += uint32_t(common);
        key.length -= uint32_t(common);
        for (size_t k = 0; k < 4; ++k) key.head = key.head << 16 | (k < key.length ? all[key.offset + k] : 0);
    }
    const bool exact = ties == FoldedTies::ByExactText;
    std::sort(keys.begin(), keys.end(), [all, exact, &texts](const TextKey& a, const TextKey& b) {
        if (a.head != b.head) return a.head < b.head;
        int c = all.substr(a.offset, a.length).compare(all.substr(b.offset, b.length));
        if (c == 0 && exact) c = texts[a.index]->compare(*texts[b.index]);
        return c != 0 ? c < 0 : a.index < b.index;
    });
    std::vector<uint32_t> order(keys.size());
    for (size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].index;
    return order;
}

}  // namespace platform
