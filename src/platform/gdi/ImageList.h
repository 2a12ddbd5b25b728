#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"

namespace platform {

class DC;

// Small pictures of one size drawn with a mask: pixels of the mask colour are left out, so an icon
// shows whatever is under it around its shape.
class ImageList {
public:
    static constexpr Color kMaskColor = RGB(255, 0, 255);

    ImageList(int width, int height) : width_(width), height_(height) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }
    // Takes a picture of the list's size; false (and nothing added) for another size.
    bool Add(std::unique_ptr<Bitmap> image);
    // Nothing for an index the list does not hold. Clipped to the surface's clip box.
    void Draw(DC& dc, int index, int x, int y) const;

private:
    int width_;
    int height_;
    std::vector<std::unique_ptr<Bitmap>> images_;
};

}  // namespace platform
