#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

// What decides between texts that are equal without regard to case.
enum class FoldedTies {
    ByIndex,      // the earlier one first: a stable sort
    ByExactText,  // the exact texts (UTF-16 order), then the index: an order that does not depend on
                  // the order the texts came in
};

// The ascending order (indexes into `texts`) of texts compared without regard to case. Each text is
// case-folded once, so a sort of many names costs little more than sorting numbers.
std::vector<uint32_t> CaseFoldedOrder(const std::vector<const QString*>& texts, FoldedTies ties);

}  // namespace platform
