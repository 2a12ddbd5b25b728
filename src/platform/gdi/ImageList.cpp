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
    // In the target's pixels: each image pixel covers k x k of them.
    const int k = dc.Scale();
    const Rect clip = ToPixels(dc.GetClipBox(), k);
    const int64_t x0 = int64_t(x) * k, y0 = int64_t(y) * k;
    Bitmap& target = dc.Target();
    const uint8_t maskB = BlueOf(kMaskColor), maskG = GreenOf(kMaskColor), maskR = RedOf(kMaskColor);
    for (int row = 0; row < height_ * k; ++row) {
        const int64_t ty = y0 + row;
        if (ty < clip.top || ty >= clip.bottom) continue;
        const uint8_t* src = image.Row(row / k);
        uint8_t* dst = target.Row(int(ty));
        for (int col = 0; col < width_ * k; ++col) {
            const int64_t tx = x0 + col;
            const uint8_t* s = src + size_t(image.BytesPerPixel()) * size_t(col / k);
            if (tx < clip.left || tx >= clip.right || (s[0] == maskB && s[1] == maskG && s[2] == maskR))
                continue;
            uint8_t* d = dst + target.BytesPerPixel() * tx;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

}  // namespace platform
