#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/Geometry.h"

namespace platform {
class DC;
}

// The desktop's mark of the current cell, in the grid and the strips alike: a frame in the palette's
// highlight colour.
struct CurrentCellMark {
    int width = 0;  // 0: no such frame
    platform::Color color = 0;
};

// Read once the application exists.
CurrentCellMark DesktopCurrentCellMark();

// The frame inside `outer`, `mark.width` pixels thick.
void DrawCurrentCellMark(platform::DC& dc, const platform::Rect& outer, const CurrentCellMark& mark);
