#pragma once

#include "platform/gdi/Bitmap.h"

// The frosted look of the strip: every byte c of the bitmap becomes (3c + 255) / 4.
void LightenBand(platform::Bitmap& band);
