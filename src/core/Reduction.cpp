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

uint32_t JpegThumbnailDenom(uint32_t w, uint32_t h, uint32_t box) {
    if (box <= 50) return std::max(w / 101, h / 101) + 1;
    const uint64_t longSide = std::max(w, h);
    for (uint32_t scale = 8; scale > 1; scale /= 2)
        if ((longSide + scale - 1) / scale >= box) return scale;
    return 1;
}

namespace {

// Whether w x h reduced by `scale` still has the pixels of w x h fitted into the box (never enlarged).
bool Covers(uint64_t w, uint64_t h, uint64_t boxWidth, uint64_t boxHeight, uint32_t scale) {
    // fit = min(bw / w, bh / h, 1); the reduced sides ceil(w / scale), ceil(h / scale) must reach
    // w * fit and h * fit. Cross-multiplied to stay exact.
    const uint64_t rw = (w + scale - 1) / scale, rh = (h + scale - 1) / scale;
    const bool widthBinds = boxWidth * h <= boxHeight * w;
    if (widthBinds) {
        const uint64_t fw = std::min(boxWidth, w);  // fitted width; fitted height = fw * h / w
        return rw >= fw && rh * w >= fw * h;
    }
    const uint64_t fh = std::min(boxHeight, h);
    return rh >= fh && rw * h >= fh * w;
}

}  // namespace

uint32_t JpegShownDenom(uint32_t w, uint32_t h, uint32_t boxWidth, uint32_t boxHeight) {
    if (w == 0 || h == 0 || boxWidth == 0 || boxHeight == 0) return 1;
    for (uint32_t scale = 8; scale > 1; scale /= 2)
        if (Covers(w, h, boxWidth, boxHeight, scale) && Covers(w, h, boxHeight, boxWidth, scale)) return scale;
    return 1;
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

uint32_t TiffThumbnailFactor(uint32_t w, uint32_t h, uint32_t box) {
    const uint32_t limit = std::min<uint32_t>(std::max(box, 1u), 65535) * 4 + 1;
    return TiffFactor(Divisor(w, h, limit, limit));
}

}  // namespace reduction
