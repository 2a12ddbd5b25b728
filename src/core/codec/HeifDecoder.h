#pragma once

#include <cstddef>
#include <cstdint>

#include "core/codec/ExtraFormats.h"

// HEIF and AVIF through libheif: the primary image, turned as the file says (irot/imir), with its
// colour profile; for a thumbnail the smallest embedded thumbnail that is large enough.
namespace extraformats::heif {

bool Decode(const uint8_t* data, size_t size, const Request& request, Decoded& out);

}  // namespace extraformats::heif
