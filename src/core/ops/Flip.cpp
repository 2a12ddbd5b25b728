#include "core/ops/Flip.h"

#include <algorithm>

#include "core/ops/OpsSupport.h"
#include "core/ops/PixelSwap.h"

bool FlipHorizontal(Image& image) {
    if (!ops_detail::HasPicture(image)) return false;
    PixelBuffer& pb = *image.m_pixels;
    for (int y = 0; y < pb.height; ++y) ops_detail::ReverseRow(pb.bits + size_t(y) * pb.stride, pb.width);
    image.m_modified = true;
    pb.metadata.turned = true;
    return true;
}

bool FlipVertical(Image& image) {
    if (!ops_detail::HasPicture(image)) return false;
    PixelBuffer& pb = *image.m_pixels;
    const size_t rowBytes = 3 * size_t(pb.width);
    for (int y = 0; y < pb.height / 2; ++y) {
        uint8_t* top = pb.bits + size_t(y) * pb.stride;
        uint8_t* bottom = pb.bits + size_t(pb.height - 1 - y) * pb.stride;
        std::swap_ranges(top, top + rowBytes, bottom);
    }
    image.m_modified = true;
    pb.metadata.turned = true;
    return true;
}
