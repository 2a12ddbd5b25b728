#include <QByteArrayView>
#include <QLatin1StringView>
#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryNames.h"

namespace platform::registry {

namespace {

// Lines that open with a bracket: at most that many sections follow, which bounds any root's children.
qsizetype CountSectionLines(const char* b, qsizetype size) {
    qsizetype n = 0, i = 1;
#ifdef __SSE2__
    // Each byte lane counts its own hits (a hit is -1) for up to 255 rounds, then the lanes are summed.
    const __m128i lineFeed = _mm_set1_epi8('\n'), bracket = _mm_set1_epi8('['), zero = _mm_setzero_si128();
    while (i + 16 <= size) {
        __m128i lanes = zero;
        for (int round = 0; round < 255 && i + 16 <= size; ++round, i += 16) {
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i - 1));
            const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            lanes = _mm_sub_epi8(
                lanes, _mm_and_si128(_mm_cmpeq_epi8(before, lineFeed), _mm_cmpeq_epi8(at, bracket)));
        }
        const __m128i sums = _mm_sad_epu8(lanes, zero);
        n += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; i < size; ++i) n += (b[i - 1] == '\n') & (b[i] == '[');
    return n;
}

// Memory about to be filled front to back, asked for in 2 MiB pages: a root of hundreds of thousands
// of keys otherwise takes one fault per 4 KiB of them as they are made, near half of a parse. The
// kernel may decline; nothing depends on it.
void AdviseHuge(void* p, size_t bytes) {
    const uintptr_t huge = uintptr_t(2) << 20;
    const uintptr_t from = (uintptr_t(p) + huge - 1) & ~(huge - 1), to = (uintptr_t(p) + bytes) & ~(huge - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

bool IsAsciiBytes(const char* b, qsizetype size) {
    qsizetype i = 0;
#ifdef __SSE2__
    // The compiler leaves the byte loop as it is; sixteen bytes at a time cut a look at a large file by
    // nearly that much.
    __m128i any16 = _mm_setzero_si128();
    for (; i + 16 <= size; i += 16)
        any16 = _mm_or_si128(any16, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)));
    if (_mm_movemask_epi8(any16)) return false;
#endif
    uint8_t any = 0;
    for (; i < size; ++i) any |= uint8_t(b[i]);
    return any < 0x80;
}

// Where the line from `pos` ends: at the next line feed, or at `size`.
qsizetype LineEnd(const uchar* data, qsizetype pos, qsizetype size) {
#ifdef __SSE2__
    // A settings line is short: a call out to memchr for each costs more than the look itself.
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; pos + 16 <= size; pos += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lineFeed)))
            return pos + __builtin_ctz(unsigned(found));
    }
#endif
    const void* found = std::memchr(data + pos, '\n', size_t(size - pos));
    return found ? static_cast<const uchar*>(found) - data : size;
}

// Eight characters at a time where the processor allows.
qsizetype LineEnd(const char16_t* data, qsizetype pos, qsizetype size) {
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    for (; pos + 8 <= size; pos += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + pos));
        if (const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(chunk, lineFeed)))
            return pos + __builtin_ctz(unsigned(found)) / 2;
    }
#endif
    while (pos < size && data[pos] != u'\n') ++pos;
    return pos;
}

int HexValue(char16_t u) {
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// What one look at each character of a key name found: where the name ends (at a backslash or the
// limit), and for a name of printable ASCII, nearly every one, its hash and that it is valid.
struct ScannedName {
    qsizetype end;
    uint32_t hash;
    bool plain;
};

// The text form read line by line, one look at each character. `Char` is uchar for a file of ASCII,
// read straight from its bytes, and char16_t for any other, decoded first. Names and texts without
// escapes become views (QString::fromRawData) of characters the tree keeps in RegTree::source: the
// decoded text itself, or for an ASCII file one pool that only its names and texts are widened into.
template <typename Char>
class Parser {
public:
    static constexpr bool kWide = std::is_same_v<Char, char16_t>;

    // `deferRootIndex`: see Parse().
    Parser(const Char* data, qsizetype size, qsizetype sections, RegTree& tree, bool deferRootIndex)
        : data_(data), size_(size), sectionsLeft_(sections), tree_(tree), deferRootIndex_(deferRootIndex) {
        if constexpr (!kWide) {
            // Never more than the file's characters, so the views' storage never moves; the pages
            // of the part never written are never touched.
            tree.source = QString(size, Qt::Uninitialized);
            out_ = reinterpret_cast<char16_t*>(tree.source.data());
            poolEnd_ = out_ + size;
        }
    }

    // Keys made (the roots aside) and values added.
    size_t Entries() const { return entries_; }

    // With the root index deferred, a root of many children takes a new name without looking for it
    // (the child it took last aside): inserting into a table of hundreds of thousands at random costs a
    // cache miss per key, most of the time such a store took. IndexRoots() then builds the table in
    // order and finds any name taken twice, in which case the tree is not the file's and the caller
    // parses again without deferring. Nothing else depends on the tree, so what is refused is the same.
    bool Parse() {
        RegKey* current = nullptr;
        bool seenHeader = false;
        for (qsizetype start = 0; start <= size_;) {
            qsizetype end = LineEnd(data_, start, size_);
            const qsizetype next = end + 1;
            if (end > start && data_[end - 1] == '\r') --end;
            if (IsBlank(start, end)) {
                start = next;
                continue;
            }
            if (!seenHeader) {
                if (!Equals(start, end, kHeader)) return false;
                seenHeader = true;
            } else if (data_[start] == '[') {
                sectionsLeft_ = std::max<qsizetype>(0, sectionsLeft_ - 1);
                current = Section(start, end);
                if (!current) return false;
            } else if (!current || !ValueLine(start, end, *current)) {
                return false;
            }
            start = next;
        }
        return seenHeader;
    }

private:
    // A view of data_[from, from + n): of the decoded text itself, or of its widened copy in the pool.
    QString View(qsizetype from, qsizetype n) {
        if (n == 0) return QString();
        if constexpr (kWide) {
            return QString::fromRawData(reinterpret_cast<const QChar*>(data_ + from), n);
        } else {
            char16_t* const at = out_;
            qsizetype i = 0;
#ifdef __SSE2__
            // Eight at a time, the last eight reaching past the name where the file and the pool have
            // room: the next view overwrites what the pool got beyond this one.
            const __m128i zero = _mm_setzero_si128();
            if (from + n + 8 <= size_ && at + n + 8 <= poolEnd_) {
                for (; i < n; i += 8) {
                    const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(data_ + from + i));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), _mm_unpacklo_epi8(bytes, zero));
                }
            }
#endif
            for (; i < n; ++i) at[i] = data_[from + i];
            out_ += n;
            return QString::fromRawData(reinterpret_cast<const QChar*>(at), n);
        }
    }

    void Append(QString& text, qsizetype from, qsizetype n) const {
        if constexpr (kWide) {
            text.append(QStringView(data_ + from, n));
        } else {
            text.append(QLatin1StringView(reinterpret_cast<const char*>(data_ + from), n));
        }
    }

    QStringView Wide(qsizetype from, qsizetype n) const {
        static_assert(kWide);
        return QStringView(data_ + from, n);
    }

    // Exactly `word`; an ASCII file compares its bytes with the word's.
    bool Equals(qsizetype from, qsizetype to, QLatin1StringView word) const {
        if (to - from != word.size()) return false;
        if constexpr (kWide) {
            return Wide(from, to - from) == word;
        } else {
            return std::memcmp(data_ + from, word.data(), size_t(word.size())) == 0;
        }
    }

    // Empty, a comment, or nothing but white space.
    bool IsBlank(qsizetype from, qsizetype to) const {
        if (from == to || data_[from] == ';') return true;
        for (qsizetype i = from; i < to; ++i)
            if (!QChar::isSpace(char32_t(data_[i]))) return false;
        return true;
    }

    ScannedName ScanKeyName(qsizetype pos, qsizetype limit) const {
        uint64_t h = kHashStart;
        uint32_t outside = 0;  // nonzero once a character falls outside space to tilde
        for (; pos < limit; ++pos) {
            const uint32_t c = data_[pos];
            if (c == '\\') break;
            outside |= uint32_t(c - 0x20 >= 0x5f);
            // Upper case to lower without a branch: 'A' to 'Z' gain 0x20.
            h = HashStep(h, c | (uint32_t(c - 'A' < 26) << 5));
        }
        return {pos, HashEnd(h), outside == 0};
    }

    // The first quote or backslash in [pos, end), or end.
    qsizetype QuoteOrEscape(qsizetype pos, qsizetype end) const {
#ifdef __SSE2__
        if constexpr (!kWide) {
            const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\');
            for (; pos < end && pos + 16 <= size_; pos += 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data_ + pos));
                const int found =
                    _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)));
                if (found) return std::min(end, pos + __builtin_ctz(unsigned(found)));
            }
            if (pos >= end) return end;
        }
#endif
        while (pos < end && data_[pos] != '"' && data_[pos] != '\\') ++pos;
        return pos;
    }

    // The root a section line names first, after the bracket at `start`, or -1; `end` is where its
    // name ends (a backslash or the closing bracket at `limit`).
    int Root(qsizetype start, qsizetype limit, qsizetype& end) const {
        // As it is written, nearly always.
        for (int r = 0; r < 2; ++r) {
            end = start + 1 + kRootNames[r].size();
            if (end <= limit && (end == limit || data_[end] == '\\') && Equals(start + 1, end, kRootNames[r]))
                return r;
        }
        // Else in any letter case: in an ASCII file ASCII folding decides, which is what SameName does.
        end = ScanKeyName(start + 1, limit).end;
        const qsizetype n = end - start - 1;
        for (int r = 0; r < 2; ++r) {
            if (n != kRootNames[r].size()) continue;
            bool same;
            if constexpr (kWide) {
                same = SameName(Wide(start + 1, n), QString(kRootNames[r]));
            } else {
                same = QLatin1StringView(reinterpret_cast<const char*>(data_ + start + 1), n)
                           .compare(kRootNames[r], Qt::CaseInsensitive) == 0;
            }
            if (same) return r;
        }
        return -1;
    }

    // The section's key, made with its missing parents, or null for a line that names no valid key.
    RegKey* Section(qsizetype start, qsizetype end) {
        if (end - start < 3 || data_[end - 1] != ']') return nullptr;
        const qsizetype limit = end - 1;  // the closing bracket
        qsizetype rootEnd = 0;
        const int root = Root(start, limit, rootEnd);
        if (root < 0) return nullptr;
        RegKey* key = &tree_.RootKey(platform::registry::Root(root));
        if (rootEnd == limit) return key;
        // A root of more than a few children gets room for every section still to come: a store of
        // many keys side by side then fills one block instead of moving them all at each doubling.
        const std::vector<RegKey>& rootChildren = key->children;
        if (rootChildren.size() >= kIndexedFrom && rootChildren.size() == rootChildren.capacity()) {
            const size_t room = rootChildren.size() + size_t(sectionsLeft_) + 1;
            if (deferRootIndex_) {
                key->children.reserve(room);
                AdviseHuge(key->children.data(), room * sizeof(RegKey));
                hashed_[root].reserve(room);
            } else {
                key->ReserveChildren(room);
            }
        }
        qsizetype pos = rootEnd + 1;
        for (int depth = 1;; ++depth) {
            const ScannedName scan = ScanKeyName(pos, limit);
            const qsizetype n = scan.end - pos;
            if (depth > kMaxKeyDepth) return nullptr;
            const size_t siblings = key->children.size();
            RegKey* const parent = key;
            uint32_t hash = scan.hash;
            if (scan.plain) {
                if (n == 0 || n > kMaxKeyNameChars) return nullptr;
            } else if constexpr (kWide) {
                const QStringView part = Wide(pos, n);
                if (!IsValidKeyName(part)) return nullptr;
                hash = FoldedHash(part);
            } else {
                return nullptr;  // in an ASCII file, a name with a control character
            }
            if (depth == 1 && deferRootIndex_ && siblings >= kIndexedFrom)
                key = &UnindexedChild(*parent, root, View(pos, n), hash);
            else
                key = &key->ChildOrNew(View(pos, n), hash);
            entries_ += parent->children.size() - siblings;
            if (scan.end == limit) return key;
            pos = scan.end + 1;
        }
    }

    RegKey& UnindexedChild(RegKey& rootKey, int root, const QString& name, uint32_t hash) {
        // A store written by this program names a key's parents again in each of its sections, one
        // after the other: the child taken last. Its hash rules out nearly every other name at once.
        std::vector<uint64_t>& hashed = hashed_[root];
        if (hashed.empty()) {
            // Deferring begins: the children so far, which the index held until now, go first.
            for (size_t i = 0; i < rootKey.children.size(); ++i)
                hashed.push_back(uint64_t(FoldedHash(rootKey.children[i].name)) << 32 | i);
        }
        if (uint32_t(hashed.back() >> 32) == hash && SameName(rootKey.children.back().name, name))
            return rootKey.children.back();
        hashed.push_back(uint64_t(hash) << 32 | rootKey.children.size());
        return rootKey.children.emplace_back(name);
    }

public:
    // False when a root was given a name twice (see Parse()).
    bool IndexRoots() {
        for (int r = 0; r < 2; ++r)
            if (!hashed_[r].empty() && !tree_.roots[r].IndexChildren(hashed_[r])) return false;
        return true;
    }

private:
    // A quoted text starting at data_[pos] == '"' and ending before `end`; pos ends after the closing
    // quote. A text without escapes, nearly every one, is a view; only one with escapes is built anew.
    bool Quoted(qsizetype& pos, qsizetype end, QString& text) {
        if (pos >= end || data_[pos] != '"') return false;
        const qsizetype first = ++pos;
        pos = QuoteOrEscape(pos, end);
        if (pos >= end) return false;
        if (data_[pos] == '"') {
            text = View(first, pos - first);
            ++pos;
            return true;
        }
        text.clear();
        Append(text, first, pos - first);
        while (pos < end) {
            // The plain run up to the next quote or escape goes in at once.
            const qsizetype runEnd = QuoteOrEscape(pos, end);
            if (runEnd > pos) Append(text, pos, runEnd - pos);
            pos = runEnd;
            if (pos >= end) return false;
            if (data_[pos++] == '"') return true;
            if (pos >= end) return false;
            const char16_t e = data_[pos++];
            if (e == u'\\' || e == u'"') {
                text += QChar(e);
            } else if (e == u'n') {
                text += QLatin1Char('\n');
            } else if (e == u'r') {
                text += QLatin1Char('\r');
            } else if (e == u't') {
                text += QLatin1Char('\t');
            } else if (e == u'u') {
                if (pos + 4 > end) return false;
                char16_t unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = HexValue(data_[pos++]);
                    if (h < 0) return false;
                    unit = char16_t(unit * 16 + h);
                }
                text += QChar(unit);
            } else {
                return false;
            }
        }
        return false;
    }

    // One to eight hexadecimal digits, the rest of the line.
    bool Number(qsizetype from, qsizetype to, uint32_t& number) const {
        if (from == to || to - from > 8) return false;
        number = 0;
        for (qsizetype i = from; i < to; ++i) {
            const int h = HexValue(data_[i]);
            if (h < 0) return false;
            number = number * 16 + uint32_t(h);
        }
        return true;
    }

    bool IsDwordPrefix(qsizetype from, qsizetype to) const {
        static constexpr char kDword[] = "dword:";
        constexpr qsizetype n = sizeof kDword - 1;
        if (to - from < n) return false;
        if constexpr (kWide) {
            return Wide(from, n).compare(QLatin1StringView(kDword, n), Qt::CaseInsensitive) == 0;
        } else {
            return QLatin1StringView(reinterpret_cast<const char*>(data_ + from), n)
                       .compare(QLatin1StringView(kDword, n), Qt::CaseInsensitive) == 0;
        }
    }

    bool ValueLine(qsizetype start, qsizetype end, RegKey& key) {
        RegValue value;
        qsizetype pos = start;
        if (data_[pos] == '@') {
            ++pos;
        } else if (!Quoted(pos, end, value.name)) {
            return false;
        }
        if (pos >= end || data_[pos] != '=') return false;
        ++pos;
        if (pos < end && data_[pos] == '"') {
            if (!Quoted(pos, end, value.text) || pos != end) return false;
            value.type = ValueType::String;
        } else if (IsDwordPrefix(pos, end)) {
            if (!Number(pos + 6, end, value.number)) return false;
            value.type = ValueType::Number;
        } else {
            return false;
        }
        if (RegValue* existing = key.values.empty() ? nullptr : key.Value(value.name)) {
            *existing = value;
            return true;
        }
        ++entries_;
        if (key.values.capacity() == 0) {
            // A key's first value, and most keys hold one: made in place, where growing from none is
            // dearer. One value needs no index.
            static_assert(kIndexedFrom > 1);
            key.values = RegValues(1, value, RegArenaAllocator<RegValue>(tree_.arena.get()));
            return true;
        }
        key.AddValue(std::move(value));
        return true;
    }

    const Char* data_;
    qsizetype size_;
    qsizetype sectionsLeft_;
    RegTree& tree_;
    char16_t* out_ = nullptr;
    const char16_t* poolEnd_ = nullptr;
    const bool deferRootIndex_;
    // Once deferring began, hash << 32 | position of each of a root's children, which its index lacks.
    std::vector<uint64_t> hashed_[2];
    size_t entries_ = 0;
};

enum class Outcome { Read, Refused };

// Deferring the roots' index first (see Parser::Parse), and again without where a root's name came twice.
template <typename Char>
Outcome ParseText(const Char* data, qsizetype size, qsizetype sections, RegTree& parsed, size_t& count) {
    for (const bool defer : {true, false}) {
        for (RegKey& root : parsed.roots) root = RegKey();
        parsed.arena = std::make_unique<RegArena>();
        Parser<Char> parser(data, size, sections, parsed, defer);
        if (!parser.Parse()) return Outcome::Refused;
        count = parser.Entries();
        if (parser.IndexRoots()) return Outcome::Read;
    }
    return Outcome::Read;  // not reached: without deferring there is nothing left to index
}

}  // namespace

bool ParseRegistry(const QByteArray& text, RegTree& tree, size_t* entries) {
    tree = RegTree{};
    if (text.size() > kMaxFileBytes) return false;
    const bool bom = text.startsWith("\xEF\xBB\xBF");
    const char* const bytes = text.constData() + (bom ? 3 : 0);
    const qsizetype size = text.size() - (bom ? 3 : 0);
    if (std::memchr(bytes, '\0', size_t(size))) return false;
    RegTree parsed;
    const qsizetype sections = CountSectionLines(bytes, size);
    size_t count = 0;
    Outcome outcome;
    if (IsAsciiBytes(bytes, size)) {
        // ASCII, the usual case, needs no decoding: the parser reads the bytes themselves.
        outcome = ParseText(reinterpret_cast<const uchar*>(bytes), size, sections, parsed, count);
    } else {
        // Anything else must be UTF-8 that comes back the same.
        parsed.source = QString::fromUtf8(bytes, size);
        if (QByteArrayView(parsed.source.toUtf8()) != QByteArrayView(bytes, size)) return false;
        outcome = ParseText(reinterpret_cast<const char16_t*>(parsed.source.constData()), parsed.source.size(),
                            sections, parsed, count);
    }
    if (outcome == Outcome::Refused) return false;
    if (entries) *entries = count;
    for (RegKey& root : parsed.roots)
        if (root.children.capacity() > 2 * root.children.size() + kIndexedFrom) root.children.shrink_to_fit();
    tree = std::move(parsed);
    return true;
}

}  // namespace platform::registry
