#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>

// How the store's names are spelled and matched, shared by the tree and the parser.
namespace platform::registry {

// The format's words, as the file spells them.
inline constexpr QLatin1StringView kRootNames[2] = {
    QLatin1StringView("HKEY_LOCAL_MACHINE"), QLatin1StringView("HKEY_CLASSES_ROOT")};  // indexed by Root
inline constexpr QLatin1StringView kHeader("REGEDIT4");

// Letter case aside, the same name; ASCII is compared without Unicode folding.
bool SameName(QStringView a, QStringView b);

// Consistent with SameName: the same hash for names that differ only in letter case. The steps are
// here so that the parser can hash a name as it reads it.
constexpr uint64_t kHashStart = 1469598103934665603ull;
inline uint64_t HashStep(uint64_t h, char32_t folded) {
    return (h ^ folded) * 1099511628211ull;
}
inline uint32_t HashEnd(uint64_t h) {
    return uint32_t(h ^ (h >> 32));
}
uint32_t FoldedHash(QStringView name);

// Below this many names a key has no index: a short walk is cheaper than hashing, and most keys hold
// a handful of values, so the store's many small keys cost no table each.
constexpr size_t kIndexedFrom = 8;

}  // namespace platform::registry
