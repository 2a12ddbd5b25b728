#pragma once

#include <array>
#include <cstdint>

class Image;

// Counts and statistics of the full picture for the four channels the histogram dialog offers, in its
// order: luminance, red, green, blue.
enum HistogramChannel { kHistLuminance = 0, kHistRed = 1, kHistGreen = 2, kHistBlue = 3 };

struct Histogram {
    // 64-bit: a 65535 x 65535 picture has more pixels than a signed 32-bit count holds, and the
    // bar heights multiply counts by 100.
    std::array<std::array<int64_t, 256>, 4> counts{};
    std::array<float, 4> mean{};
    std::array<int, 4> median{};
};

// Luminance index (150 G) / 255 + (76 R) / 255 + (28 B) / 255, each term truncated on its own, so at
// most 254. Means are summed in single precision bin by bin; the median is the first bin at which the
// running count exceeds N / 2. False, leaving `histogram` alone, when no full picture is held.
bool ComputeHistogram(const Image& image, Histogram& histogram);
