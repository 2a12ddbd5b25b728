#pragma once

#include "platform/gdi/Geometry.h"
#include "views/PicturePlacement.h"

// The edit view's rubber band, in view pixels; all zero is no band.

// The band when the stylus comes up: in order, and on each axis where the picture has margins kept
// within the picture as drawn (`pl`). A band with nothing left in either direction becomes all zero.
platform::Rect SettleCropBand(platform::Rect band, const PicturePlacement& pl);

// The picture pixels under the band, for Crop: on an axis where the picture fits, measured from the
// integer position it was drawn at, so the crop keeps exactly what the user sees; where it overflows,
// from the pan offset. `panX`, `panY` are the offsets the picture was drawn with.
platform::Rect BandToPicture(const platform::Rect& band, const PicturePlacement& pl, float s, int panX,
                             int panY);
