/*
 * Builds a second bitmap of the requested size, stretches the whole held picture into it and only
 * then swaps it in.
 */
#include "core/ops/ResizeFastLinear.h"

#include "core/ops/OpsSupport.h"
#include "platform/gdi/StretchCopy.h"

bool ResizeFastLinear(Image& image, int newWidth, int newHeight) {
    if (!ops_detail::HasPicture(image)) return false;
    if (newWidth == 0) newWidth = 1;
    if (newHeight == 0) newHeight = 1;
    auto resized = platform::Bitmap::Create(newWidth, newHeight);
    if (!resized) {
        ops_detail::ShowLastErrorMessage();
        return false;
    }
    const platform::Bitmap& old = *image.m_pixels->bitmap;
    platform::StretchCopy(*resized, 0, 0, newWidth, newHeight, old, 0, 0, old.Width(), old.Height());
    // Comes last because old refers into the picture being replaced.
    ops_detail::ReplacePicture(image, std::move(resized));
    return true;
}
