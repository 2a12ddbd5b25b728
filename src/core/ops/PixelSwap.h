#pragma once

#include <cstdint>
#include <cstring>

// In-place pixel moves shared by the flips and the half turn. Only the 3 * width pixel bytes of a row
// are touched, never its padding.
namespace ops_detail {

inline void SwapPixel(uint8_t* a, uint8_t* b) {
    uint8_t t[3];
    std::memcpy(t, a, 3);
    std::memcpy(a, b, 3);
    std::memcpy(b, t, 3);
}

// Mirrors one row of `width` pixels left to right.
inline void ReverseRow(uint8_t* row, int width) {
    uint8_t* l = row;
    uint8_t* r = row + 3 * size_t(width - 1);
    for (int x = 0; x < width / 2; ++x, l += 3, r -= 3) SwapPixel(l, r);
}

// Writes `src`'s pixels into `dst` right to left (two different rows). Four pixels go at a time as three
// words, which the compiler keeps in registers: much faster than pixel-by-pixel swaps.
inline void CopyReversed(uint8_t* dst, const uint8_t* src, int width) {
    const uint8_t* s = src + 3 * size_t(width);
    int x = 0;
    for (; x + 4 <= width; x += 4, dst += 12) {
        s -= 12;
        uint8_t block[12];
        std::memcpy(block, s, 12);
        for (int k = 0; k < 4; ++k) std::memcpy(dst + 3 * k, block + 3 * (3 - k), 3);
    }
    for (; x < width; ++x, dst += 3) {
        s -= 3;
        std::memcpy(dst, s, 3);
    }
}

// Pixel x of `a` trades places with pixel width - 1 - x of `b` (two different rows).
inline void SwapReversed(uint8_t* a, uint8_t* b, int width) {
    uint8_t* r = b + 3 * size_t(width - 1);
    for (int x = 0; x < width; ++x, a += 3, r -= 3) SwapPixel(a, r);
}

}  // namespace ops_detail
