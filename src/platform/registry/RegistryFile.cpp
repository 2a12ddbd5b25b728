#include "platform/registry/RegistryFile.h"

#include "platform/registry/RegistryNames.h"

#include <algorithm>

namespace platform::registry {

namespace {

template <typename Items>
const typename Items::value_type* FindByName(const Items& items, const RegKey::NameIndex& index,
                                             QStringView name) {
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

void AppendEscaped(QString& out, const QString& text) {
    static const char kHex[] = "0123456789abcdef";
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Pairs are recognised first, so the surrogate test further down meets only unpaired
        // halves.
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

void FormatKey(QString& out, const QString& path, const RegKey& key, bool isRoot) {
    // A root without values needs no section, but any other key gets one even when empty, or it
    // would be lost on the next read.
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
                // Padded to eight digits: 3 becomes dword:00000003.
                out += QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0'));
            } else {
                AppendQuoted(out, v.text);
            }
            out += QLatin1Char('\n');
        }
    }
    // Parents come before their children and siblings in order, so parsing the text rebuilds the
    // same order.
    for (const RegKey& child : key.children)
        FormatKey(out, path + QLatin1Char('\\') + child.name, child, false);
}

}  // namespace

RegKey* RegKey::Child(QStringView childName) {
    // Casting const away is sound here because this overload is called only on a key that is not
    // const.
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
    // Growing is rare (a parsed key's table is made to size): the check stays here, the work in Reserve.
    if (2 * (size_t(position) + 1) > Size()) Reserve(size_t(position) + 1);
    Place(Slot{hash, position + 1});
}

void RegKey::NameIndex::Reserve(size_t positions) {
    // At most half full, so probes stay short.
    const size_t oldSize = Size();
    if (2 * positions <= oldSize) return;
    size_t size = std::max<size_t>(8, 2 * oldSize);
    while (2 * positions > size) size *= 2;
    std::unique_ptr<Slot[]> old = std::move(slots_);
    slots_.reset(new Slot[size + 1]);
    slots_[0].hash = uint32_t(size);
    for (size_t i = 1; i <= oldSize; ++i)
        if (old[i].position) Place(old[i]);
}

template <typename Same>
bool RegKey::NameIndex::Fill(std::vector<uint64_t>& hashed, const Same& same) {
    Clear();
    Reserve(hashed.size());
    const uint32_t mask = uint32_t(Size() - 1);
    auto slotOf = [mask](uint64_t e) { return uint32_t(e >> 32) & mask; };
    // By slot, eleven bits a pass, keeping the order of equal slots.
    constexpr int kBits = 11;
    std::vector<uint64_t> sorted(hashed.size());
    for (int shift = 0; (mask >> shift) != 0; shift += kBits) {
        std::vector<size_t> starts((size_t(1) << kBits) + 1, 0);
        for (const uint64_t e : hashed) ++starts[((slotOf(e) >> shift) & ((1u << kBits) - 1)) + 1];
        for (size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
        for (const uint64_t e : hashed) sorted[starts[(slotOf(e) >> shift) & ((1u << kBits) - 1)]++] = e;
        hashed.swap(sorted);
    }
    // Names of one hash share a slot, so they meet within one run.
    for (size_t i = 0; i < hashed.size();) {
        size_t j = i + 1;
        while (j < hashed.size() && slotOf(hashed[j]) == slotOf(hashed[i])) ++j;
        for (size_t a = i; a < j; ++a)
            for (size_t b = a + 1; b < j; ++b)
                if (hashed[a] >> 32 == hashed[b] >> 32 && same(uint32_t(hashed[a]), uint32_t(hashed[b]))) {
                    Clear();
                    return false;
                }
        i = j;
    }
    for (const uint64_t e : hashed) Place(Slot{uint32_t(e >> 32), uint32_t(e) + 1});
    return true;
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

void RegKey::ReserveChildren(size_t count) {
    children.reserve(count);
    if (count >= kIndexedFrom) childIndex_.Reserve(count);
}

RegValue& RegKey::AddValue(RegValue value) {
    values.push_back(std::move(value));
    IndexLast(values, valueIndex_);
    return values.back();
}

bool RegKey::IndexChildren(std::vector<uint64_t>& hashed) {
    return childIndex_.Fill(
        hashed, [&](uint32_t a, uint32_t b) { return SameName(children[a].name, children[b].name); });
}

void RegKey::RemoveChild(const RegKey* child) {
    // The index comes from pointer distance, so `child` must point into this key's own vector.
    // Pointers to it and to later siblings are stale afterwards.
    children.erase(children.begin() + (child - children.data()));
    Reindex(children, childIndex_);
}

void RegKey::RemoveValue(const RegValue* value) {
    values.erase(values.begin() + (value - values.data()));
    Reindex(values, valueIndex_);
}

const RegKey* RegTree::Find(Root root, const QStringList& parts) const {
    // With no parts the root itself is the result.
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
    // Section lines have no escapes, so a name must be writable as it is: a backslash would split
    // it, a line break would end the line and an unpaired surrogate has no UTF-8 form. A closing
    // bracket is fine, as ParseSection() takes only the line's last character for the end.
    if (name.isEmpty() || name.size() > kMaxKeyNameChars || !name.isValidUtf16()) return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool SplitKeyPath(const QString& path, QStringList& parts) {
    parts.clear();
    // Handled apart because splitting an empty text yields one empty part, which would be refused.
    if (path.isEmpty()) return true;
    const QStringList split = path.split(QLatin1Char('\\'));
    if (split.size() > kMaxKeyDepth) return false;
    // Empty parts fail here, so a leading, trailing or doubled backslash makes the path invalid.
    // `parts` is then still empty.
    for (const QString& part : split)
        if (!IsValidKeyName(part)) return false;
    parts = split;
    return true;
}

QByteArray FormatRegistry(const RegTree& tree) {
    QString out = QString(kHeader) + QLatin1Char('\n');
    for (int r = 0; r < 2; ++r) FormatKey(out, QString(kRootNames[r]), tree.roots[r], true);
    return out.toUtf8();
}

}  // namespace platform::registry
