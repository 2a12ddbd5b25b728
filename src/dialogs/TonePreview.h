#pragma once

#include <memory>

#include "platform/gdi/Bitmap.h"

class Image;
struct PixelBuffer;

namespace dialogs {

// The five values of the brightness/contrast dialog.
struct ToneSettings {
    int brightness = 0;  // -100 ... 100
    int contrast = 0;    // -100 ... 100
    int red = 0;         // -255 ... 255, subtracted
    int green = 0;
    int blue = 0;
};

// The longer side of the preview becomes `side` (small pictures are enlarged), the other keeps the
// proportion, truncated but at least 1. Integer arithmetic, so the longer side is exactly `side`.
constexpr int kDevicePreviewSide = 80;
void PreviewSize(int width, int height, int& previewWidth, int& previewHeight, int side = kDevicePreviewSide);

// The whole full picture stretched into a preview bitmap of PreviewSize. Null when no full picture is
// held or the bitmap cannot be made.
std::unique_ptr<platform::Bitmap> MakePreview(const PixelBuffer& picture, int side = kDevicePreviewSide);

// The modified preview from the original one, as fast as a slider moves: per byte, one clamp after
// brightness and the channel's shift together, then contrast and a second clamp. Both bitmaps have
// the same size.
void ComputeModifiedPreview(const platform::Bitmap& original, platform::Bitmap& modified,
                            const ToneSettings& settings);

// What OK does to the picture: brightness, contrast, then the channel shifts, each clamped on its own
// (so the result may differ slightly from the preview). False when no full picture is held.
bool ApplyTone(Image& image, const ToneSettings& settings);

}  // namespace dialogs
