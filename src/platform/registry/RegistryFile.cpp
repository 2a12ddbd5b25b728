#include "platform/registry/RegistryFile.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::registry {

namespace {

const QString kRootNames[2] = {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_CLASSES_ROOT")};
const QString kHeader = QStringLiteral("REGEDIT4");

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

bool IsAscii(QStringView s) {
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x80; });
}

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

// Consistent with SameName: the same hash for names that differ only in letter case.
constexpr uint64_t kHashStart = 1469598103934665603ull;
inline uint64_t HashStep(uint64_t h, char32_t folded) {
    return (h ^ folded) * 1099511628211ull;
}
inline uint32_t HashEnd(uint64_t h) {
    return uint32_t(h ^ (h >> 32));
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

// Below this many names a key has no index: a short walk is cheaper than hashing, and most keys hold
// a handful of values, so the store's many small keys cost no table each.
constexpr size_t kIndexedFrom = 8;

template <typename Items>
const typename Items::value_type* FindByName(const Items& items, const RegKey::NameIndex& index, QStringView name) {
    if (items.size() < kIndexedFrom) {
        for (const auto& item : items)
            if (SameName(item.name, name)) return &item;
        return nullptr;
    }
    const int64_t found =
        index.Find(FoldedHash(name), [&](uint32_t position) { return SameName(items[position].name, name); });
    return found < 0 ? nullptr : &items[size_t(found)];
}

template <typename Items>
void Reindex(const Items& items, RegKey::NameIndex& index) {
    index.Clear();
    if (items.size() < kIndexedFrom) return;
    for (size_t i = 0; i < items.size(); ++i) index.Insert(FoldedHash(items[i].name), uint32_t(i));
}

// Keeps the index after items.back() was added.
template <typename Items>
void IndexLast(const Items& items, RegKey::NameIndex& index) {
    if (items.size() == kIndexedFrom)
        Reindex(items, index);
    else if (items.size() > kIndexedFrom)
        index.Insert(FoldedHash(items.back().name), uint32_t(items.size() - 1));
}

bool IsAsciiBytes(const QByteArray& bytes) {
    uint8_t any = 0;
    for (const char c : bytes) any |= uint8_t(c);
    return any < 0x80;
}

// Lines that open with a bracket: at most that many sections follow, which bounds any root's children.
qsizetype CountSectionLines(const QByteArray& bytes) {
    const char* const b = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype n = 0, i = 1;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi8('\n'), bracket = _mm_set1_epi8('[');
    for (; i + 16 <= size; i += 16) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i - 1));
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(before, lineFeed), _mm_cmpeq_epi8(at, bracket));
        n += __builtin_popcount(unsigned(_mm_movemask_epi8(both)));
    }
#endif
    for (; i < size; ++i) n += (b[i - 1] == '\n') & (b[i] == '[');
    return n;
}

// Where the line from `pos` ends: at the next line feed, or at `size`. Eight characters at a time
// where the processor allows: this one look at every character is the parse's largest single cost.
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

int HexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

bool IsHex(QChar c) {
    return HexValue(c) >= 0;
}

void AppendEscaped(QString& out, const QString& text) {
    static const char kHex[] = "0123456789abcdef";
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const bool pairStart = QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate();
        if (pairStart) {
            out += text[i];
            out += text[++i];
        } else if (c == u'\\') {
            out += QLatin1String("\\\\");
        } else if (c == u'"') {
            out += QLatin1String("\\\"");
        } else if (c == u'\n') {
            out += QLatin1String("\\n");
        } else if (c == u'\r') {
            out += QLatin1String("\\r");
        } else if (c == u'\t') {
            out += QLatin1String("\\t");
        } else if (c < 0x20 || c == 0x7f || QChar::isSurrogate(c)) {
            // Control characters would break the line structure, and an unpaired surrogate has no
            // UTF-8 form; both travel as escapes.
            out += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4) out += QLatin1Char(kHex[(c >> shift) & 0xf]);
        } else {
            out += text[i];
        }
    }
}

void AppendQuoted(QString& out, const QString& text) {
    out += QLatin1Char('"');
    AppendEscaped(out, text);
    out += QLatin1Char('"');
}

// A view of part of the parsed text, which the tree keeps (RegTree::source): no copy is made.
QString ViewOf(QStringView part) {
    return part.isEmpty() ? QString() : QString::fromRawData(part.data(), part.size());
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote. A text without
// escapes, nearly every one, is a view of the line; only one with escapes is built anew.
bool ParseQuoted(QStringView line, qsizetype& pos, QString& text) {
    if (pos >= line.size() || line[pos] != u'"') return false;
    const qsizetype first = ++pos;
    const char16_t* const data = line.utf16();
    const qsizetype size = line.size();
    while (pos < size && data[pos] != u'"' && data[pos] != u'\\') ++pos;
    if (pos >= size) return false;
    if (data[pos] == u'"') {
        text = ViewOf(line.mid(first, pos - first));
        ++pos;
        return true;
    }
    text = line.mid(first, pos - first).toString();
    while (pos < size) {
        // The plain run up to the next quote or escape goes in at once.
        qsizetype end = pos;
        while (end < size && data[end] != u'"' && data[end] != u'\\') ++end;
        if (end > pos) text.append(line.mid(pos, end - pos));
        pos = end;
        if (pos >= size) return false;
        const QChar c = line[pos++];
        if (c == u'"') return true;
        if (pos >= size) return false;
        const QChar e = line[pos++];
        if (e == u'\\' || e == u'"') {
            text += e;
        } else if (e == u'n') {
            text += QLatin1Char('\n');
        } else if (e == u'r') {
            text += QLatin1Char('\r');
        } else if (e == u't') {
            text += QLatin1Char('\t');
        } else if (e == u'u') {
            if (pos + 4 > size) return false;
            char16_t unit = 0;
            for (int k = 0; k < 4; ++k) {
                const int h = HexValue(line[pos++]);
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

bool ParseNumber(QStringView digits, uint32_t& number) {
    if (digits.isEmpty() || digits.size() > 8) return false;
    if (!std::all_of(digits.begin(), digits.end(), IsHex)) return false;
    number = 0;
    for (QChar c : digits) number = number * 16 + uint32_t(HexValue(c));
    return true;
}

bool ParseValueLine(QStringView line, RegKey& key, RegArena& arena) {
    RegValue value;
    qsizetype pos = 0;
    if (line[0] == u'@') {
        pos = 1;
    } else if (!ParseQuoted(line, pos, value.name)) {
        return false;
    }
    if (pos >= line.size() || line[pos] != u'=') return false;
    ++pos;
    constexpr QStringView kDword = u"dword:";
    if (pos < line.size() && line[pos] == u'"') {
        if (!ParseQuoted(line, pos, value.text) || pos != line.size()) return false;
        value.type = ValueType::String;
    } else if (line.mid(pos).left(kDword.size()).compare(kDword, Qt::CaseInsensitive) == 0) {
        if (!ParseNumber(line.mid(pos + kDword.size()), value.number)) return false;
        value.type = ValueType::Number;
    } else {
        return false;
    }
    if (RegValue* existing = key.Value(value.name)) {
        *existing = value;
        return true;
    }
    if (key.values.capacity() == 0) key.values = RegValues(RegArenaAllocator<RegValue>(&arena));
    key.AddValue(std::move(value));
    return true;
}

// One look at each character of a key name in a section line, up to the next backslash or `limit`:
// where it ends, and for a name of printable ASCII (nearly all) its hash and that it is valid.
struct ScannedName {
    qsizetype end;
    uint32_t hash;
    bool plain;
};

ScannedName ScanKeyName(const char16_t* data, qsizetype pos, qsizetype limit) {
    uint64_t h = kHashStart;
    char16_t any = 0;
    bool control = false;
    for (; pos < limit; ++pos) {
        char16_t c = data[pos];
        if (c == u'\\') break;
        any |= c;
        control |= c < 0x20 || c == 0x7f;
        if (c >= u'A' && c <= u'Z') c += u'a' - u'A';
        h = HashStep(h, c);
    }
    return {pos, HashEnd(h), any < 0x80 && !control};
}

// The section's key, made with its missing parents, or null for a line that names no valid key. At
// most `sectionsLeft` sections follow this one.
RegKey* ParseSection(QStringView line, RegTree& tree, qsizetype sectionsLeft) {
    if (line.size() < 3 || !line.endsWith(u']')) return nullptr;
    const char16_t* const data = line.utf16();
    const qsizetype limit = line.size() - 1;  // the closing bracket
    // The root as it is written, nearly always; else the first name in any letter case.
    int root = -1;
    qsizetype rootEnd = 0;
    for (int r = 0; r < 2 && root < 0; ++r) {
        const qsizetype end = 1 + kRootNames[r].size();
        if (end <= limit && (end == limit || data[end] == u'\\') && line.mid(1, end - 1) == kRootNames[r]) {
            root = r;
            rootEnd = end;
        }
    }
    if (root < 0) {
        rootEnd = ScanKeyName(data, 1, limit).end;
        const QStringView rootName = line.mid(1, rootEnd - 1);
        for (int r = 0; r < 2; ++r)
            if (rootName.size() == kRootNames[r].size() && SameName(rootName, kRootNames[r])) root = r;
    }
    if (root < 0) return nullptr;
    RegKey* key = &tree.RootKey(Root(root));
    if (rootEnd == limit) return key;
    // A root of more than a few children gets room for every section still to come: a store of many
    // keys side by side then fills one block instead of moving them all at each doubling.
    std::vector<RegKey>& rootChildren = key->children;
    if (rootChildren.size() >= kIndexedFrom && rootChildren.size() == rootChildren.capacity())
        rootChildren.reserve(rootChildren.size() + size_t(sectionsLeft) + 1);
    qsizetype pos = rootEnd + 1;
    for (int depth = 1;; ++depth) {
        const ScannedName scan = ScanKeyName(data, pos, limit);
        const QStringView part = line.mid(pos, scan.end - pos);
        if (depth > kMaxKeyDepth) return nullptr;
        if (scan.plain) {
            if (part.isEmpty() || part.size() > kMaxKeyNameChars) return nullptr;
            key = &key->ChildOrNew(ViewOf(part), scan.hash);
        } else {
            if (!IsValidKeyName(part)) return nullptr;
            key = &key->ChildOrNew(ViewOf(part), FoldedHash(part));
        }
        if (scan.end == limit) return key;
        pos = scan.end + 1;
    }
}

void FormatKey(QString& out, const QString& path, const RegKey& key, bool isRoot) {
    if (!isRoot || !key.values.empty()) {
        out += QLatin1String("\n[") + path + QLatin1String("]\n");
        for (const RegValue& v : key.values) {
            if (v.name.isEmpty()) {
                out += QLatin1Char('@');
            } else {
                AppendQuoted(out, v.name);
            }
            out += QLatin1Char('=');
            if (v.type == ValueType::Number) {
                out += QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0'));
            } else {
                AppendQuoted(out, v.text);
            }
            out += QLatin1Char('\n');
        }
    }
    for (const RegKey& child : key.children)
        FormatKey(out, path + QLatin1Char('\\') + child.name, child, false);
}

}  // namespace

RegKey* RegKey::Child(QStringView childName) {
    return const_cast<RegKey*>(static_cast<const RegKey*>(this)->Child(childName));
}
const RegKey* RegKey::Child(QStringView childName) const {
    return FindByName(children, childIndex_, childName);
}
RegValue* RegKey::Value(QStringView valueName) {
    return const_cast<RegValue*>(static_cast<const RegKey*>(this)->Value(valueName));
}
const RegValue* RegKey::Value(QStringView valueName) const {
    return FindByName(values, valueIndex_, valueName);
}

void RegKey::NameIndex::Insert(uint32_t hash, uint32_t position) {
    // At most half full, so probes stay short.
    const size_t oldSize = Size();
    if (2 * (size_t(position) + 1) > oldSize) {
        size_t size = std::max<size_t>(8, 2 * oldSize);
        while (2 * (size_t(position) + 1) > size) size *= 2;
        std::unique_ptr<Slot[]> old = std::move(slots_);
        slots_.reset(new Slot[size + 1]);
        slots_[0].hash = uint32_t(size);
        for (size_t i = 1; i <= oldSize; ++i)
            if (old[i].position) Place(old[i]);
    }
    Place(Slot{hash, position + 1});
}

void RegKey::NameIndex::Place(const Slot& slot) {
    const size_t mask = Size() - 1;
    size_t i = slot.hash & mask;
    while (slots_[i + 1].position) i = (i + 1) & mask;
    slots_[i + 1] = slot;
}

RegKey& RegKey::ChildOrNew(const QString& childName) {
    return ChildOrNew(childName, FoldedHash(childName));
}

RegKey& RegKey::ChildOrNew(const QString& childName, uint32_t foldedHash) {
    if (children.size() < kIndexedFrom) {
        if (RegKey* child = Child(childName)) return *child;
        return AddChild(childName);
    }
    // One hash for both the search and the new entry: a key of many children is usually being filled.
    const int64_t found = childIndex_.Find(
        foldedHash, [&](uint32_t position) { return SameName(children[position].name, childName); });
    if (found >= 0) return children[size_t(found)];
    children.emplace_back(childName);
    childIndex_.Insert(foldedHash, uint32_t(children.size() - 1));
    return children.back();
}

RegKey& RegKey::AddChild(const QString& childName) {
    children.emplace_back(childName);
    IndexLast(children, childIndex_);
    return children.back();
}

RegValue& RegKey::AddValue(RegValue value) {
    values.push_back(std::move(value));
    IndexLast(values, valueIndex_);
    return values.back();
}

void RegKey::RemoveChild(const RegKey* child) {
    children.erase(children.begin() + (child - children.data()));
    Reindex(children, childIndex_);
}

void RegKey::RemoveValue(const RegValue* value) {
    values.erase(values.begin() + (value - values.data()));
    Reindex(values, valueIndex_);
}

const RegKey* RegTree::Find(Root root, const QStringList& parts) const {
    const RegKey* key = &RootKey(root);
    for (const QString& part : parts) {
        key = key->Child(part);
        if (!key) return nullptr;
    }
    return key;
}

RegKey* RegTree::Find(Root root, const QStringList& parts) {
    return const_cast<RegKey*>(static_cast<const RegTree*>(this)->Find(root, parts));
}

RegKey& RegTree::Make(Root root, const QStringList& parts) {
    RegKey* key = &RootKey(root);
    for (const QString& part : parts) {
        key = &key->ChildOrNew(part);
    }
    return *key;
}

bool IsValidKeyName(QStringView name) {
    if (name.isEmpty() || name.size() > kMaxKeyNameChars || !name.isValidUtf16()) return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool SplitKeyPath(const QString& path, QStringList& parts) {
    parts.clear();
    if (path.isEmpty()) return true;
    const QStringList split = path.split(QLatin1Char('\\'));
    if (split.size() > kMaxKeyDepth) return false;
    for (const QString& part : split)
        if (!IsValidKeyName(part)) return false;
    parts = split;
    return true;
}

QByteArray FormatRegistry(const RegTree& tree) {
    QString out = kHeader + QLatin1Char('\n');
    for (int r = 0; r < 2; ++r) FormatKey(out, kRootNames[r], tree.roots[r], true);
    return out.toUtf8();
}

bool ParseRegistry(const QByteArray& text, RegTree& tree) {
    tree = RegTree{};
    if (text.size() > kMaxFileBytes) return false;
    QByteArray bytes = text;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    if (bytes.contains('\0')) return false;
    // ASCII, the usual case, needs no check and widens in one fast pass; anything else must be UTF-8
    // that comes back the same.
    QString all;
    if (IsAsciiBytes(bytes)) {
        all = QString::fromLatin1(bytes);
    } else {
        all = QString::fromUtf8(bytes);
        if (all.toUtf8() != bytes) return false;
    }
    RegTree parsed;
    parsed.arena = std::make_unique<RegArena>();
    RegKey* current = nullptr;
    bool seenHeader = false;
    qsizetype sectionsLeft = CountSectionLines(bytes);
    const QStringView text16(all);
    const char16_t* const data = text16.utf16();
    const qsizetype size = text16.size();
    for (qsizetype start = 0; start <= size;) {
        const qsizetype end = LineEnd(data, start, size);
        QStringView line = text16.mid(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith(u';') || (line[0].isSpace() && line.trimmed().isEmpty())) continue;
        if (!seenHeader) {
            if (line != kHeader) return false;
            seenHeader = true;
        } else if (line.startsWith(u'[')) {
            current = ParseSection(line, parsed, sectionsLeft = std::max<qsizetype>(0, sectionsLeft - 1));
            if (!current) return false;
        } else if (!current || !ParseValueLine(line, *current, *parsed.arena)) {
            return false;
        }
    }
    if (!seenHeader) return false;
    for (RegKey& root : parsed.roots)
        if (root.children.capacity() > 2 * root.children.size() + kIndexedFrom) root.children.shrink_to_fit();
    parsed.source = std::move(all);
    tree = std::move(parsed);
    return true;
}

}  // namespace platform::registry
