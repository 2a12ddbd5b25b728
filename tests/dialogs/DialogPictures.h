/*
 * Builds in-memory pictures that look loaded to the dialogs, and reads single pixels back; rows
 * hold three bytes per pixel in blue, green, red order.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "platform/gdi/Bitmap.h"

// Loaded picture records made in code for the dialog tests.
namespace dlgtest {

struct Bgr {
    uint8_t b, g, r;
};

inline std::unique_ptr<Image> MakePicture(int w, int h, const std::function<Bgr(int, int)>& fill) {
    auto image = std::make_unique<Image>();
    auto bmp = platform::Bitmap::Create(w, h);
    // A failed allocation returns an Image without picture or loaded flags, not a null pointer.
    if (!bmp) return image;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Bgr p = fill(x, y);
            uint8_t* q = bmp->Row(y) + 3 * x;
            q[0] = p.b, q[1] = p.g, q[2] = p.r;
        }
    image->m_pixels->SetPicture(std::move(bmp));
    // Both flags are set by hand because no file was read.
    image->m_exists = image->m_loaded = true;
    return image;
}

inline std::unique_ptr<Image> Flat(int w, int h, Bgr colour) {
    return MakePicture(w, h, [colour](int, int) { return colour; });
}

inline Bgr PixelAt(const platform::Bitmap& bmp, int x, int y) {
    const uint8_t* q = bmp.Row(y) + 3 * x;
    return {q[0], q[1], q[2]};
}

}  // namespace dlgtest
