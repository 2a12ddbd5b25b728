#include "platform/gdi/PixelRows.h"

#include <cstring>

namespace platform {

void CopyPixels(uint8_t* out, PixelFormat outFormat, const uint8_t* in, PixelFormat inFormat, size_t count) {
    if (outFormat == inFormat) {
        std::memcpy(out, in, count * size_t(BytesPerPixel(outFormat)));
    } else if (outFormat == PixelFormat::Bgrx32) {
        for (size_t i = 0; i < count; ++i, in += 3, out += 4) {
            const uint32_t word = 0xFF000000u | uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
            std::memcpy(out, &word, 4);  // little-endian: blue first, as the 24-bit row
        }
    } else {
        for (size_t i = 0; i < count; ++i, in += 4, out += 3) out[0] = in[0], out[1] = in[1], out[2] = in[2];
    }
}

void XorPixels(uint8_t* out, PixelFormat outFormat, const uint8_t* in, PixelFormat inFormat, size_t count) {
    const int o = BytesPerPixel(outFormat), s = BytesPerPixel(inFormat);
    for (size_t i = 0; i < count; ++i, in += s, out += o) out[0] ^= in[0], out[1] ^= in[1], out[2] ^= in[2];
}

void InvertPixels(uint8_t* out, PixelFormat format, size_t count) {
    const int o = BytesPerPixel(format);
    for (size_t i = 0; i < count; ++i, out += o)
        out[0] = uint8_t(~out[0]), out[1] = uint8_t(~out[1]), out[2] = uint8_t(~out[2]);
}

}  // namespace platform
