#include "core/Reduction.h"

#include <algorithm>

namespace reduction {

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

uint32_t JpegThumbnailDenom(uint32_t w, uint32_t h, uint32_t box) {
    if (box <= 50) return std::max(w / 101, h / 101) + 1;
    const uint64_t longSide = std::max(w, h);
    for (uint32_t scale = 8; scale > 1; scale /= 2)
        if ((longSide + scale - 1) / scale >= box) return scale;
    return 1;
}

uint32_t JpegScale(uint32_t denom) {
    if (denom >= 8) return 8;
    if (denom >= 4) return 4;
    return denom >= 2 ? 2 : 1;
}

uint32_t JpegScaledSize(uint32_t size, uint32_t denom) {
    const uint32_t scale = JpegScale(denom);
    return uint32_t((uint64_t(size) + scale - 1) / scale);
}

uint32_t TiffThumbnailFactor(uint32_t w, uint32_t h, uint32_t box) {
    const uint32_t limit = std::min<uint32_t>(std::max(box, 1u), 65535) * 4 + 1;
    return TiffFactor(Divisor(w, h, limit, limit));
}

}  // namespace reduction
