/*
 * Copies the clamped rectangle row by row into a new bitmap, which replaces the old picture only
 * once it is complete.
 */
#include "core/ops/Crop.h"

#include <cstring>

#include "core/ops/OpsSupport.h"

bool Crop(Image& image, int left, int top, int right, int bottom) {
    if (!image.m_loaded || !ops_detail::HasPicture(image)) return false;
    const PixelBuffer& pb = *image.m_pixels;
    // Clamping both edges to 0 ... width keeps the copy inside the source: columns -5 to 10 of a
    // picture 8 wide become 0 to 8.
    left = ops_detail::ClampInt(left, 0, pb.width);
    right = ops_detail::ClampInt(right, 0, pb.width);
    top = ops_detail::ClampInt(top, 0, pb.height);
    bottom = ops_detail::ClampInt(bottom, 0, pb.height);
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) return false;
    auto cropped = platform::Bitmap::Create(w, h);
    if (!cropped) return false;
    for (int y = top; y < bottom; ++y)
        std::memcpy(cropped->Row(y - top), pb.bits + size_t(y) * pb.stride + 3 * size_t(left), 3 * size_t(w));
    ops_detail::ReplacePicture(image, std::move(cropped));
    return true;
}
