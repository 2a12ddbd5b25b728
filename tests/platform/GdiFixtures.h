#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"

namespace gdifixtures {

inline std::unique_ptr<platform::Bitmap> Filled(int w, int h, platform::Color color) {
    auto bmp = platform::Bitmap::Create(w, h);
    platform::DC dc(*bmp);
    dc.FillRect({0, 0, w, h}, color);
    return bmp;
}

// Every pixel a different colour, so a misplaced copy shows.
inline std::unique_ptr<platform::Bitmap> Numbered(int w, int h) {
    auto bmp = platform::Bitmap::Create(w, h);
    platform::DC dc(*bmp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dc.SetPixel(x, y, platform::RGB(uint8_t(x * 7 + 1), uint8_t(y * 13 + 2), 99));
    return bmp;
}

// The bitmap as rows of '#' (pixel equals `ink`) and '.' (anything else), rows ended by '\n'.
inline platform::Color Pixel(const platform::Bitmap& bmp, int x, int y) {
    const uint8_t* p = bmp.Row(y) + x * bmp.BytesPerPixel();
    return platform::RGB(p[2], p[1], p[0]);
}

inline std::string Map(const platform::Bitmap& bmp, platform::Color ink) {
    std::string out;
    for (int y = 0; y < bmp.Height(); ++y) {
        for (int x = 0; x < bmp.Width(); ++x) out += Pixel(bmp, x, y) == ink ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Bounding box of the pixels that differ between two bitmaps of one size; empty when none do.
inline platform::Rect ChangedBox(const platform::Bitmap& a, const platform::Bitmap& b) {
    platform::Rect box{};
    bool any = false;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const uint8_t* p = a.Row(y) + x * a.BytesPerPixel();
            const uint8_t* q = b.Row(y) + x * b.BytesPerPixel();
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
            if (!any) {
                box = {x, y, x + 1, y + 1};
                any = true;
            }
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

inline bool SamePixels(const platform::Bitmap& a, const platform::Bitmap& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && ChangedBox(a, b).IsEmpty();
}

// The bitmap at `scale` and in `format`, each pixel made a scale x scale block, copied byte by byte
// (not through the drawing code under test); a 32-bit copy's fourth bytes are 255.
inline std::unique_ptr<platform::Bitmap> Remade(const platform::Bitmap& b, int scale,
                                                platform::PixelFormat format = platform::PixelFormat::Bgr24) {
    auto out = platform::Bitmap::Create(b.Width(), b.Height(), scale, format);
    const int from = b.BytesPerPixel(), to = out->BytesPerPixel();
    for (int y = 0; y < out->PixelHeight(); ++y)
        for (int x = 0; x < out->PixelWidth(); ++x) {
            const uint8_t* p = b.Row(y * b.Scale() / scale) + (x * b.Scale() / scale) * from;
            uint8_t* q = out->Row(y) + x * to;
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
            if (to == 4) q[3] = 255;
        }
    return out;
}

}  // namespace gdifixtures
