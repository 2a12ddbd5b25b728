#pragma once

#include "platform/gdi/Geometry.h"

namespace platform {
class DC;
}
struct PixelBuffer;

namespace views {

// The size a thumbnail is drawn in a square of `box` pixels: its own, or reduced to fit the box when
// it was made larger (for a larger grid cell, or at the screen's pixel ratio). Never past its bitmap.
platform::Size ShownThumbnail(const PixelBuffer& px, int box);
// Draws the thumbnail with its top left corner at (x, y) in `size`, reduced where that is smaller.
void DrawThumbnail(platform::DC& dc, int x, int y, platform::Size size, const PixelBuffer& px);

}  // namespace views
