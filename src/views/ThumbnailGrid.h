#pragma once

#include "platform/gdi/Geometry.h"

// The thumbnails view's grid in content coordinates (the first row's top-left corner is the origin).
// The device's grid is four columns of 57 pixels and rows of 72 whatever the view's width; a desktop
// grid has as many columns of its cell size as the width holds.
namespace grid {

constexpr int kSmallThumbnail = 50;  // the device's thumbnail side, the Small size
constexpr int kDeviceLabelHeight = 13;
// The Thumbnail Size setting's steps: Small, Medium, Large and Huge.
constexpr int kThumbnailSizes[] = {kSmallThumbnail, 128, 192, 256};

struct Layout {
    int columns = 4;
    int columnPitch = 57;
    int rowPitch = 72;
    int cellWidth = 55;
    int cellHeight = 70;
    int pictureRows = 57;  // the separator line lies at top + pictureRows, the label below it
    int thumbBoxHeight = 60;
    int thumbSize = kSmallThumbnail;  // the longer side of a thumbnail as shown

    // Cell of picture i: left and top include the 2-pixel gap; right and bottom are the cell's last
    // column and row as its lines draw them.
    platform::Rect CellRect(int index) const {
        const int left = columnPitch * (index % columns) + 2;
        const int top = rowPitch * (index / columns) + 2;
        return {left, top, left + cellWidth, top + cellHeight};
    }

    // An empty album counts as one row.
    int ContentHeight(int count) const { return ((count - 1) / columns + 1) * rowPitch; }
    int RowTop(int index) const { return index / columns * rowPitch; }

    // Where a thumbnail of w x h sits in the cell at (left, top): centred in the box above the label.
    platform::Point ThumbnailOrigin(int left, int top, int w, int h) const {
        return {left + (cellWidth - w) / 2, top + (thumbBoxHeight - h) / 2};
    }

    // The picture under a point of the view, scrolled by scrollY; -1 right of the last column, below
    // the last picture, above the first row or in an empty album: a tap there picks nothing.
    int HitTest(int x, int y, int scrollY, int count) const {
        if (x < 0 || y + scrollY < 0) return -1;
        const int row = (y + scrollY) / rowPitch;
        const int column = x / columnPitch;
        if (column >= columns) return -1;
        const int index = row * columns + column;
        return index < count ? index : -1;
    }
};

// The cells for thumbnails of `thumbSize` pixels with a label row of `labelHeight`; Small with the
// device's label is the device's cell. `columns` 0 fits as many as `width` holds, at least one.
Layout MakeLayout(int thumbSize, int labelHeight, int columns, int width);

}  // namespace grid
