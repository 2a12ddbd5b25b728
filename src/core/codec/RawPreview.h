#pragma once

#include <cstddef>
#include <cstdint>

#include "core/codec/ExtraFormats.h"

// A camera's RAW file through LibRaw: never developed, only the preview the camera stored in it (the
// largest one, most often a full-size JPEG), with the turn the camera recorded still to apply.
namespace extraformats::raw {

bool Decode(const uint8_t* data, size_t size, const Request& request, Decoded& out);
// A thumbnail from the smallest JPEG the file's IFDs hold that is large enough, reading only the IFDs
// and that JPEG; false (nothing decided) when the file is not TIFF-shaped or holds none.
bool DecodeSmallPreview(int fd, uint64_t fileSize, const Request& request, Decoded& out);

}  // namespace extraformats::raw
