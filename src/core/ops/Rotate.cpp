#include "core/ops/Rotate.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ops/OpsSupport.h"
#include "core/ops/PixelSwap.h"

namespace {

// Square tiles keep both the source column being read and the destination rows being written in
// cache; 64 x 64 pixels is 12 KB on each side. A band of source columns is finished before the next,
// so the same 64 destination rows stay hot while the band moves down the source.
constexpr int kTile = 64;

// Quarter turn of a W x H picture into an H x W one. Clockwise: source (x, y) -> destination
// (H - 1 - y, x). Counter-clockwise: source (x, y) -> destination (y, W - 1 - x).
template <bool kClockwise>
void TurnQuarter(const uint8_t* src, size_t srcStride, int w, int h, uint8_t* dst, size_t dstStride) {
    for (int bx = 0; bx < w; bx += kTile) {
        const int xEnd = std::min(bx + kTile, w);
        for (int by = 0; by < h; by += kTile) {
            const int rows = std::min(kTile, h - by);
            for (int x = bx; x < xEnd; ++x) {
                const uint8_t* s = src + size_t(by) * srcStride + 3 * size_t(x);
                if (kClockwise) {
                    uint8_t* d = dst + size_t(x) * dstStride + 3 * size_t(h - 1 - by);
                    for (int k = 0; k < rows; ++k, s += srcStride, d -= 3) std::memcpy(d, s, 3);
                } else {
                    uint8_t* d = dst + size_t(w - 1 - x) * dstStride + 3 * size_t(by);
                    for (int k = 0; k < rows; ++k, s += srcStride, d += 3) std::memcpy(d, s, 3);
                }
            }
        }
    }
}

template <bool kClockwise>
bool RotateQuarter(Image& image) {
    if (!ops_detail::HasPicture(image)) return false;
    const PixelBuffer& pb = *image.m_pixels;
    auto turned = platform::Bitmap::Create(pb.height, pb.width);
    if (!turned) return false;
    TurnQuarter<kClockwise>(pb.bits, pb.stride, pb.width, pb.height, turned->Bits(), turned->Stride());
    ops_detail::ReplacePicture(image, std::move(turned));
    image.m_pixels->metadata.turned = true;
    return true;
}

}  // namespace

bool RotateClockwise(Image& image) {
    return RotateQuarter<true>(image);
}

bool RotateCounterClockwise(Image& image) {
    return RotateQuarter<false>(image);
}

bool Rotate180(Image& image) {
    if (!ops_detail::HasPicture(image)) return false;
    PixelBuffer& pb = *image.m_pixels;
    const int w = pb.width, h = pb.height;
    std::vector<uint8_t> spare(3 * size_t(w));
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* top = pb.bits + size_t(y) * pb.stride;
        uint8_t* bottom = pb.bits + size_t(h - 1 - y) * pb.stride;
        ops_detail::CopyReversed(spare.data(), top, w);
        ops_detail::CopyReversed(top, bottom, w);
        std::memcpy(bottom, spare.data(), spare.size());
    }
    if (h % 2) ops_detail::ReverseRow(pb.bits + size_t(h / 2) * pb.stride, w);
    image.m_modified = true;
    pb.metadata.turned = true;
    return true;
}
