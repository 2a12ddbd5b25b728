#pragma once

#include <cstdint>

namespace jpegcodec {

// The quality setting (1 ... 100) whose scaling of the standard luminance table comes closest to
// `table` (64 values in natural order), as writers scale it; 0 for an empty table.
int EstimateQuality(const uint16_t* table);

}  // namespace jpegcodec
