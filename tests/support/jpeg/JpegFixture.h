#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fixture {

enum class PixelOrder { Rgb, Bgr };

// Writes rows of 3-byte pixels as a baseline (or progressive) JPEG of the given quality, straight
// through libjpeg, so a fixture does not depend on the writer under test.
bool WriteJpegFile(const std::string& path, int width, int height, const uint8_t* pixels, size_t stride,
                   PixelOrder order, int quality = 90, bool progressive = false);

// libjpeg alone, as the floor a decoder is measured against: the file decoded at 1/denom into
// `out` (blue-green-red rows padded to 4 bytes), IFAST or ISLOW, without fancy upsampling or block
// smoothing. False when the file cannot be opened.
bool DecodeJpegBare(const std::string& path, unsigned denom, bool fast, std::vector<uint8_t>& out);

}  // namespace fixture
