#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fixture {

enum class PixelOrder { Rgb, Bgr };

// Writes rows of 3-byte pixels as a baseline (or progressive) JPEG of the given quality, straight
// through libjpeg, so a fixture does not depend on the writer under test.
bool WriteJpegFile(const std::string& path, int width, int height, const uint8_t* pixels, size_t stride,
                   PixelOrder order, int quality = 90, bool progressive = false);

}  // namespace fixture
