#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/Bitmap.h"

namespace platform {

// Runs of `count` pixels between rows of either format. A 32-bit row's fourth bytes stay 255 whatever
// is written into it.
void CopyPixels(uint8_t* out, PixelFormat outFormat, const uint8_t* in, PixelFormat inFormat, size_t count);
void XorPixels(uint8_t* out, PixelFormat outFormat, const uint8_t* in, PixelFormat inFormat, size_t count);
void InvertPixels(uint8_t* out, PixelFormat format, size_t count);

}  // namespace platform
