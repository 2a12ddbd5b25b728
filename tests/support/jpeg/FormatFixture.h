#pragma once

#include <cstdint>
#include <string>

// HEIF/AVIF and JPEG XL files made with the libraries' own encoders, for the tests and benchmarks.
namespace fixture {

struct EncodeOptions {
    int quality = 95;       // HEIF's lossy quality
    int orientation = 1;    // EXIF-style 1 ... 8: how the file says its pixels are to be turned
    std::string icc;        // a colour profile to embed; sRGB's coded colours when empty
    int thumbnailSide = 0;  // HEIF: an embedded thumbnail of this long side (none when 0)
    bool lossless = true;   // JPEG XL: lossless, or at distance 1 with effort 3
};

// False where this build has no such encoder.
bool HaveHeifEncoder(bool av1);
bool HaveJxlEncoder();
// From rows of red-green-blue bytes (w * 3 each, top first); empty on failure.
std::string EncodeHeif(const uint8_t* rgb, int w, int h, bool av1, const EncodeOptions& options);
std::string EncodeJxl(const uint8_t* rgb, int w, int h, const EncodeOptions& options);

}  // namespace fixture
