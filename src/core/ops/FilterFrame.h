#pragma once

#include <cstdint>

#include "core/ops/OpsSupport.h"

namespace ops_detail {

// The frame all three filters share: a zeroed picture of the same size, interior rows 1 ... H - 2
// computed by `row(prev, cur, next, out, width)` from the old rows, then swapped in.
template <typename RowFn>
bool RunFilter(Image& image, RowFn row) {
    if (!HasPicture(image)) return false;
    const PixelBuffer& pb = *image.m_pixels;
    auto out = platform::Bitmap::Create(pb.width, pb.height);
    if (!out) return false;
    if (pb.width >= 3) {
        for (int y = 1; y + 1 < pb.height; ++y) {
            const uint8_t* cur = pb.bits + size_t(y) * pb.stride;
            row(cur - pb.stride, cur, cur + pb.stride, out->Row(y), int(pb.width));
        }
    }
    ReplacePicture(image, std::move(out));
    return true;
}

}  // namespace ops_detail
