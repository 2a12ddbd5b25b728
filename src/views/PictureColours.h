#pragma once

#include "platform/gdi/ScaledPictureCache.h"

struct PixelBuffer;

// The step that shows a held picture in the screen's colours: none (id 0) for an untagged or sRGB
// picture, or with colour management off.
platform::ColourStep DisplayColours(const PixelBuffer& px);
