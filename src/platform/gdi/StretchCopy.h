#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"

namespace platform {

// Nearest-pixel stretching copy in pixels (whatever the bitmaps' scales), as the device's StretchBlt samples: destination pixel (dx + i, dy + j)
// takes source pixel (sx + i * sw / dw, sy + j * sh / dh), integer division. Both rectangles are
// clipped to their bitmaps; negative sizes are not supported.
void StretchCopy(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                 int sh);

// The same, writing only destination pixels inside `clip` (destination coordinates). Clipping never
// shifts the mapping: a pixel gets the same source pixel as without the clip.
void StretchCopy(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                 int sh, const Rect& clip);

}  // namespace platform
