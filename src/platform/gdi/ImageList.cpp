/*
 * Stores equally sized pictures and copies them pixel by pixel onto a surface, leaving out the
 * mask colour. Add admits only pictures of the list's size, and Draw relies on that when it walks
 * rows and columns without checking each picture's bounds.
 */
#include "platform/gdi/ImageList.h"

#include "platform/gdi/DC.h"

namespace platform {

bool ImageList::Add(std::unique_ptr<Bitmap> image) {
    if (!image || image->Width() != width_ || image->Height() != height_) return false;
    images_.push_back(std::move(image));
    return true;
}

void ImageList::Draw(DC& dc, int index, int x, int y) const {
    if (index < 0 || index >= Count()) return;
    const Bitmap& image = *images_[size_t(index)];
    const Rect clip = dc.GetClipBox();
    Bitmap& target = dc.Target();
    // Split once, in the blue, green, red order in which the pixel bytes are compared below.
    const uint8_t maskB = BlueOf(kMaskColor), maskG = GreenOf(kMaskColor), maskR = RedOf(kMaskColor);
    for (int row = 0; row < height_; ++row) {
        const int ty = y + row;
        // Must come before target.Row: the clip box lies inside the bitmap, so only existing rows
        // are asked for.
        if (ty < clip.top || ty >= clip.bottom) continue;
        const uint8_t* src = image.Row(row);
        uint8_t* dst = target.Row(ty);
        for (int col = 0; col < width_; ++col) {
            const int tx = x + col;
            const uint8_t* s = src + 3 * col;
            if (tx < clip.left || tx >= clip.right || (s[0] == maskB && s[1] == maskG && s[2] == maskR))
                continue;
            uint8_t* d = dst + 3 * tx;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

}  // namespace platform
