#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/registry/RegArena.h"
#include "platform/registry/Registry.h"

namespace platform::registry {

// The store's contents in memory. Children and values keep the order they were made in, which is
// also the order of the file; names match without regard to letter case. A tree read from a file
// keeps the characters it read (RegTree::source), and the names and texts read without escapes are
// views into them (QString::fromRawData), so a large store costs no allocation per name: such a
// string, and any copy of it, is valid only while its tree is.
struct RegValue {
    QString name;  // empty: the key's default value
    ValueType type = ValueType::String;
    uint32_t number = 0;
    QString text;
};

// A parsed tree's value lists come from its arena; a key made on its own uses the heap.
using RegValues = std::vector<RegValue, RegArenaAllocator<RegValue>>;

// A key indexes its children and values by case-folded name, so a lookup costs the same in a store
// of a few values as in one of hundreds of thousands. Add and remove through the members below, which
// keep the index; the vectors are for reading.
struct RegKey {
    RegKey() = default;
    explicit RegKey(const QString& keyName) : name(keyName) {}

    QString name;
    std::vector<RegKey> children;
    RegValues values;

    RegKey* Child(QStringView childName);
    const RegKey* Child(QStringView childName) const;
    RegValue* Value(QStringView valueName);
    const RegValue* Value(QStringView valueName) const;
    // The name must not be there yet.
    RegKey& AddChild(const QString& childName);
    // The child of that name, made when it is not there yet.
    RegKey& ChildOrNew(const QString& childName);
    // The same, given the name's hash (the parser has it from its one look at the name).
    RegKey& ChildOrNew(const QString& childName, uint32_t foldedHash);
    RegValue& AddValue(RegValue value);
    // Room for this many children, their index included, before any moves.
    void ReserveChildren(size_t count);
    // The index of every child at once, from each one's (folded hash << 32 | position), which it
    // reorders; false, with no index, when two children have the same name.
    bool IndexChildren(std::vector<uint64_t>& hashed);
    void RemoveChild(const RegKey* child);
    void RemoveValue(const RegValue* value);

    // Positions by the hash of the case-folded name, in one open-addressed table: a lookup compares
    // only the names of one hash, and a key of hundreds of thousands of children costs no node each.
    // A key of only a few names has none (see kIndexedFrom).
    class NameIndex {
    public:
        void Clear() { slots_.reset(); }
        // Positions go in as 0, 1, 2...: the table grows by the position it is given.
        void Insert(uint32_t hash, uint32_t position);
        // A table for this many positions, so that inserting them moves nothing.
        void Reserve(size_t positions);
        // Every position at once, in the order of their slots so that the table is written front to
        // back; false, with the table empty, when `same(a, b)` holds for two positions of one hash.
        template <typename Same>
        bool Fill(std::vector<uint64_t>& hashed, const Same& same);
        // The first position with this hash for which `matches` holds, or -1.
        template <typename Matches>
        int64_t Find(uint32_t hash, const Matches& matches) const {
            if (!slots_) return -1;
            const size_t mask = Size() - 1;
            for (size_t i = hash & mask;; i = (i + 1) & mask) {
                const Slot& slot = slots_[i + 1];
                if (slot.position == 0) return -1;
                if (slot.hash == hash && matches(slot.position - 1)) return int64_t(slot.position - 1);
            }
        }

    private:
        struct Slot {
            uint32_t hash = 0;
            uint32_t position = 0;  // position + 1; 0 is an empty slot
        };
        // One word: a store of many small keys holds two of these in each. The first slot holds the
        // table's size (a power of two) in its hash; the table follows it.
        size_t Size() const { return slots_ ? slots_[0].hash : 0; }
        void Place(const Slot& slot);
        std::unique_ptr<Slot[]> slots_;
    };

private:
    NameIndex childIndex_;
    NameIndex valueIndex_;
};

struct RegTree {
    RegTree() = default;
    RegTree(RegTree&&) = default;
    // The old keys go before the arena that holds their values.
    RegTree& operator=(RegTree&& other) noexcept {
        for (int r = 0; r < 2; ++r) roots[r] = std::move(other.roots[r]);
        source = std::move(other.source);
        arena = std::move(other.arena);
        return *this;
    }

    std::unique_ptr<RegArena> arena;  // first, so that it goes last
    RegKey roots[2];                  // indexed by Root
    QString source;                   // what a parsed tree's names and texts view (see RegistryParser)
    RegKey& RootKey(Root root) { return roots[int(root)]; }
    const RegKey& RootKey(Root root) const { return roots[int(root)]; }
    // The key at `parts` below `root`, or null; Make() creates what is missing.
    const RegKey* Find(Root root, const QStringList& parts) const;
    RegKey* Find(Root root, const QStringList& parts);
    RegKey& Make(Root root, const QStringList& parts);
};

// Limits that keep a hostile file from costing more than a settings file should.
constexpr int kMaxKeyDepth = 512;
constexpr int kMaxKeyNameChars = 255;
constexpr qsizetype kMaxFileBytes = 16 << 20;

// A key name is valid UTF-16 of 1 to 255 characters without backslash or control characters.
bool IsValidKeyName(QStringView name);
// Splits a backslash-separated key path; false when a component is not a valid key name or the path
// is deeper than kMaxKeyDepth. The empty path gives no components.
bool SplitKeyPath(const QString& path, QStringList& parts);

// The text form:
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\Software\Belvaresco Digital\Belvaresco View]
//   "Rescale Type"=dword:00000003
//   "InstallPath"="\\Program Files\\Orvanel"
//
//   [HKEY_CLASSES_ROOT\.alb]
//   @="ovalbum"
// UTF-8; in quoted texts \\, \", \n, \r, \t and \uXXXX (other control characters and unpaired
// surrogates) are escapes, so every string survives a round trip.
QByteArray FormatRegistry(const RegTree& tree);
// False for anything that is not exactly that form; `tree` is then left empty. `entries`, where
// given, gets the number of keys (the roots aside) and values read, without a walk of the tree.
bool ParseRegistry(const QByteArray& text, RegTree& tree, size_t* entries = nullptr);

}  // namespace platform::registry
