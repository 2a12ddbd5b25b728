/*
 * Turns picture sizes and limits into whole-number reductions: first a divisor, then the nearest
 * step the decoder uses.
 */
#include "core/Reduction.h"

#include <algorithm>

namespace reduction {

// The added 1 avoids a zero divisor and keeps w / d under the limit: 2000 against 1000 gives 3.
uint32_t Divisor(uint32_t w, uint32_t h, uint32_t limitWidth, uint32_t limitHeight) {
    return std::max(w / std::max(limitWidth, 1u), h / std::max(limitHeight, 1u)) + 1;
}

uint32_t TiffFactor(uint32_t d) {
    if (d <= 2) return std::max(d, 1u);
    return d <= 4 ? 4 : 8;
}

uint32_t JpegPictureDenom(uint32_t w, uint32_t h, uint32_t limitWidth, uint32_t limitHeight) {
    // The products wrap as on the device: 65536 × 65536 becomes 0, which still gives divisor 1.
    if (uint32_t(limitWidth * limitHeight) < uint32_t(w * h)) return Divisor(w, h, limitWidth, limitHeight);
    return 1;
}

uint32_t JpegThumbnailDenom(uint32_t w, uint32_t h) {
    return std::max(w / 101, h / 101) + 1;
}

// Rounds down where TiffFactor rounds up: 7 gives 4.
uint32_t JpegScale(uint32_t denom) {
    if (denom >= 8) return 8;
    if (denom >= 4) return 4;
    return denom >= 2 ? 2 : 1;
}

uint32_t JpegScaledSize(uint32_t size, uint32_t denom) {
    const uint32_t scale = JpegScale(denom);
    // Summed in 64 bits so large sizes cannot wrap; 101 at scale 8 gives 13.
    return uint32_t((uint64_t(size) + scale - 1) / scale);
}

uint32_t TiffThumbnailFactor(uint32_t w, uint32_t h) {
    return TiffFactor(Divisor(w, h, 201, 201));
}

}  // namespace reduction
