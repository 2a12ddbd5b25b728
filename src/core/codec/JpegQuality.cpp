#include "core/codec/JpegQuality.h"

#include <cstdlib>

namespace jpegcodec {

namespace {

// The example luminance table of the JPEG standard, natural order: what quality settings scale.
constexpr uint16_t kStandardLuminance[64] = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};

}  // namespace

int EstimateQuality(const uint16_t* table) {
    if (!table) return 0;
    int best = 0;
    long bestError = -1;
    for (int quality = 1; quality <= 100; ++quality) {
        const long scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
        long error = 0;
        for (int i = 0; i < 64; ++i) {
            long q = (kStandardLuminance[i] * scale + 50) / 100;
            q = q < 1 ? 1 : (q > 255 ? 255 : q);
            error += std::labs(q - long(table[i]));
        }
        // Ties go to the higher quality, so a file is never saved below what it holds.
        if (bestError < 0 || error <= bestError) {
            bestError = error;
            best = quality;
        }
    }
    return best;
}

}  // namespace jpegcodec
