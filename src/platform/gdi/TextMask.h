#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"

namespace platform {

// The coverage of one line of text (0 = untouched, 255 = fully inked), placed relative to the top-left
// corner of the line's character cell, in pixels of the scale it was made for. Qt rasterises it;
// blending it is our own code.
struct TextMask {
    int left = 0;  // offset of the mask's first column from the cell's left edge (may be negative)
    int top = 0;   // offset of the mask's first row from the cell's top edge
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width * height, rows top to bottom
};

// The mask of `text` in `font`, for a surface of `scale` pixels per point (the glyphs are rasterised at
// that many times the font's size; the layout stays the font's). Recent masks are kept, so drawing the
// same text again (an outline is the text drawn 25 times) rasterises it once. `visible`, in points
// relative to the cell's top-left corner, is the part the caller can show; very wide lines are
// rasterised only there.
std::shared_ptr<const TextMask> RenderTextMask(const Font& font, const QString& text, const Rect& visible,
                                               int scale = 1);

// Blends `color` into `target` through the mask placed with its cell's top-left corner at pixel (x, y),
// writing only pixels inside `clip` (in pixels, which the caller has already limited to the bitmap).
void BlendTextMask(Bitmap& target, const TextMask& mask, int x, int y, Color color, const Rect& clip);

}  // namespace platform
