#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"

namespace platform {
class DC;
}

namespace views {

// The mark of a picture with unsaved changes: a small square in the top right corner of its
// thumbnail, the same in the strips and the grid.
constexpr platform::Color kEditedMarkColor = platform::RGB(255, 140, 0);
void DrawEditedMark(platform::DC& dc, const platform::Rect& thumbnail);

}  // namespace views
