#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

// The ascending order (indexes into `texts`) of names as people read them: runs of digits by their
// value ("IMG_9" before "IMG_10"), without regard to case, in the user's locale; equal names keep
// their order.
std::vector<uint32_t> NaturalOrder(const std::vector<const QString*>& texts);

}  // namespace platform
