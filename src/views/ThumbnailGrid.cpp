#include "views/ThumbnailGrid.h"

#include <algorithm>

namespace grid {

// The device's 50-pixel thumbnail has a 55-pixel cell and a 60-pixel box; larger sizes keep its margins.
Layout MakeLayout(int thumbSize, int labelHeight, int columns, int width) {
    Layout g;
    g.thumbSize = std::max(1, thumbSize);
    g.cellWidth = g.thumbSize + 5;
    g.thumbBoxHeight = g.thumbSize + 10;
    g.pictureRows = g.thumbSize + 7;
    g.cellHeight = g.pictureRows + std::max(1, labelHeight);
    g.columnPitch = g.cellWidth + 2;
    g.rowPitch = g.cellHeight + 2;
    g.columns = columns > 0 ? columns : std::max(1, width / g.columnPitch);
    return g;
}

}  // namespace grid
