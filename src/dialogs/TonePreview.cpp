#include "dialogs/TonePreview.h"

#include <algorithm>

#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "core/ops/Tone.h"
#include "platform/gdi/StretchCopy.h"

namespace dialogs {

namespace {

uint8_t Clamp255(int v) {
    return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

void PreviewSize(int width, int height, int& previewWidth, int& previewHeight, int side) {
    previewWidth = previewHeight = 0;
    if (width <= 0 || height <= 0 || side <= 0) return;
    if (width >= height) {
        previewWidth = side;
        previewHeight = int(int64_t(height) * side / width);
    } else {
        previewHeight = side;
        previewWidth = int(int64_t(width) * side / height);
    }
    previewWidth = std::max(previewWidth, 1);
    previewHeight = std::max(previewHeight, 1);
}

std::unique_ptr<platform::Bitmap> MakePreview(const PixelBuffer& picture, int side) {
    if (!picture.bitmap || !picture.bits) return nullptr;
    const platform::Bitmap& source = *picture.bitmap;
    int pw = 0, ph = 0;
    PreviewSize(source.Width(), source.Height(), pw, ph, side);
    auto preview = platform::Bitmap::Create(pw, ph);
    if (!preview) return nullptr;
    platform::StretchCopy(*preview, 0, 0, pw, ph, source, 0, 0, source.Width(), source.Height());
    return preview;
}

void ComputeModifiedPreview(const platform::Bitmap& original, platform::Bitmap& modified,
                            const ToneSettings& s) {
    // The loop below takes its bounds from the original and indexes both bitmaps, so unequal sizes
    // leave the modified one untouched.
    if (original.Width() != modified.Width() || original.Height() != modified.Height()) return;
    // One table per channel: the preview is small, but it is recomputed at every slider move.
    uint8_t table[3][256];
    // In the order of the bytes in a row, which `k % 3` selects below.
    const int shift[3] = {s.blue, s.green, s.red};
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v) {
            const int shifted = Clamp255(v + s.brightness - shift[c]);
            // Level 100 is the fixed point: at contrast 50, 100 stays 100, 200 becomes 300 - 50 =
            // 250 and 50 becomes 25. At -100 every level becomes 100.
            table[c][v] = Clamp255(shifted * (s.contrast + 100) / 100 - s.contrast);
        }
    for (int y = 0; y < original.Height(); ++y) {
        const uint8_t* src = original.Row(y);
        uint8_t* dst = modified.Row(y);
        for (int k = 0; k < 3 * original.Width(); ++k) dst[k] = table[k % 3][src[k]];
    }
}

bool ApplyTone(Image& image, const ToneSettings& s) {
    // The chain stops at the first step that fails, and the later ones are not run.
    return AddBrightness(image, s.brightness) && AdjustContrast(image, s.contrast) &&
           SubtractChannels(image, s.red, s.green, s.blue);
}

}  // namespace dialogs
