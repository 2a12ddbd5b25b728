#pragma once

#include "platform/gdi/Geometry.h"

namespace platform {
class DC;
}

namespace views {

// A picture's rating as that many stars on a dark strip along the bottom left of its thumbnail;
// nothing for 0 stars.
void DrawRatingStars(platform::DC& dc, const platform::Rect& thumbnail, int stars);

}  // namespace views
