#pragma once

#include <cstddef>
#include <cstdint>

#include "core/codec/ExtraFormats.h"

// JPEG XL through libjxl: the first frame as 8-bit RGB, turned by its orientation, with the colour
// profile the pixels are given in.
namespace extraformats::jxl {

bool Decode(const uint8_t* data, size_t size, const Request& request, Decoded& out);

}  // namespace extraformats::jxl
