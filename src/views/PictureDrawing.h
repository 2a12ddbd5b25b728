#pragma once

#include "platform/gdi/Color.h"
#include "views/PicturePlacement.h"

namespace platform {
class DC;
class ScaledPictureCache;
}
struct PixelBuffer;

// The one place a picture view draws its current picture: placed at scale `s` and the pan offsets,
// stretched straight onto `dc`, and only the margins around it filled with `background`, so nothing
// under the picture is painted twice. With the view's `scaled` cache a reduced picture is drawn
// filtered. `areaHeight` (>= 0) keeps the picture in the DC's top rows, else it has the whole DC.
// Returns where the picture went.
PicturePlacement DrawPlacedPicture(platform::DC& dc, const PixelBuffer& px, float s, int panX, int panY,
                                   platform::Color background,
                                   platform::ScaledPictureCache* scaled = nullptr, int areaHeight = -1);
