#pragma once

#include <memory>

#include "platform/gdi/Bitmap.h"

namespace platform {

// The picture reduced to width × height (each at most the source's, at least 1) by area averaging:
// every destination pixel is the mean of the source area it covers, partly covered pixels weighted
// by their share. Null when the bitmap cannot be made.
std::unique_ptr<Bitmap> AreaScaled(const Bitmap& source, int width, int height);

}  // namespace platform
