#include "platform/gdi/PixelRows.h"

#include <cstring>

// A 32-bit pixel is the word 0xffRRGGBB with blue in its lowest byte, as Qt's RGB32 reads it.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "32-bit pixels are laid out little-endian");

namespace platform {

void CopyPixels(uint8_t* out, PixelFormat outFormat, const uint8_t* in, PixelFormat inFormat, size_t count) {
    if (outFormat == inFormat) {
        std::memcpy(out, in, count * size_t(BytesPerPixel(outFormat)));
    } else if (outFormat == PixelFormat::Bgrx32) {
        // Each pixel but the last is read as a word with the next pixel's first byte on top, which the
        // opaque fourth byte then covers; the last one is read bytewise, so nothing past the run is read.
        size_t i = 0;
        for (; i + 1 < count; ++i, in += 3, out += 4) {
            uint32_t word;
            std::memcpy(&word, in, 4);
            word |= 0xFF000000u;
            std::memcpy(out, &word, 4);
        }
        if (i < count) {
            const uint32_t word = 0xFF000000u | uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16;
            std::memcpy(out, &word, 4);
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
