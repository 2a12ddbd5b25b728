#pragma once

#include "platform/gdi/Geometry.h"

// The thumbnails view's grid in content coordinates (the first row's top-left corner is the origin):
// four columns of 57 pixels and rows of 72, whatever the view's width.
namespace grid {

constexpr int kColumns = 4;
constexpr int kColumnPitch = 57;
constexpr int kRowPitch = 72;
constexpr int kCellWidth = 55;
constexpr int kCellHeight = 70;
constexpr int kPictureRows = 57;  // the separator line lies at top + 57, the label below it
constexpr int kThumbBoxHeight = 60;

// Cell of picture i: left and top include the 2-pixel gap; right and bottom are the cell's last
// column and row as its lines draw them.
inline platform::Rect CellRect(int index) {
    const int left = kColumnPitch * (index % kColumns) + 2;
    const int top = kRowPitch * (index / kColumns) + 2;
    return {left, top, left + kCellWidth, top + kCellHeight};
}

// An empty album counts as one row.
inline int ContentHeight(int count) {
    return ((count - 1) / kColumns + 1) * kRowPitch;
}

// Where a thumbnail of w x h sits in the cell at (left, top): centred in the 55 x 60 box.
inline platform::Point ThumbnailOrigin(int left, int top, int w, int h) {
    return {left + (kCellWidth - w) / 2, top + (kThumbBoxHeight - h) / 2};
}

// The picture under a point of the view, scrolled by scrollY. A point right of the fourth column
// belongs to that row's fourth cell; below the last picture, to the last one; 0 for an empty album.
inline int HitTest(int x, int y, int scrollY, int count) {
    const int row = (y + scrollY) / kRowPitch;
    int column = x / kColumnPitch;
    if (column > kColumns - 1) column = kColumns - 1;
    if (column < 0) column = 0;
    int index = row * kColumns + column;
    if (index > count - 1) index = count - 1;
    if (index < 0) index = 0;
    return index;
}

}  // namespace grid
