/*
 * Counts the full picture in one pass over its pixels, then derives each channel's mean and median
 * from the 256 bins alone. The result is built in a local Histogram and copied out at the end.
 */
#include "core/ops/Histogram.h"

#include "core/ops/OpsSupport.h"

bool ComputeHistogram(const Image& image, Histogram& histogram) {
    if (!ops_detail::HasPicture(image)) return false;
    const PixelBuffer& pb = *image.m_pixels;

    // The tables replace three divisions per pixel with lookups.
    uint8_t lumB[256], lumG[256], lumR[256];
    for (int v = 0; v < 256; ++v) {
        lumB[v] = uint8_t(28 * v / 255);
        lumG[v] = uint8_t(150 * v / 255);
        lumR[v] = uint8_t(76 * v / 255);
    }
    Histogram h;
    // 65535 x 65535 pixels are fewer than 2^32, so 32-bit counters cannot overflow.
    uint32_t lum[256] = {}, red[256] = {}, green[256] = {}, blue[256] = {};
    for (int y = 0; y < pb.height; ++y) {
        const uint8_t* p = pb.bits + size_t(y) * pb.stride;
        for (int x = 0; x < pb.width; ++x, p += 3) {
            // A pixel's bytes are stored blue, green, red.
            ++blue[p[0]];
            ++green[p[1]];
            ++red[p[2]];
            ++lum[lumG[p[1]] + lumR[p[2]] + lumB[p[0]]];
        }
    }
    for (size_t i = 0; i < 256; ++i) {
        h.counts[kHistLuminance][i] = lum[i];
        h.counts[kHistRed][i] = red[i];
        h.counts[kHistGreen][i] = green[i];
        h.counts[kHistBlue][i] = blue[i];
    }

    const int64_t n = int64_t(pb.width) * pb.height;
    for (int ch = 0; ch < 4; ++ch) {
        const auto& count = h.counts[size_t(ch)];
        float sum = 0.0f;
        // The product is formed in 64 bits and only then rounded to float.
        for (int i = 0; i < 256; ++i) sum += float(i * count[size_t(i)]);
        h.mean[size_t(ch)] = sum / float(n);
        int64_t running = 0;
        int median = 255;
        for (int i = 0; i < 256; ++i) {
            running += count[size_t(i)];
            // With 4 pixels of values 10, 20, 30 and 40, n / 2 is 2, so the count must reach 3 and
            // the median is 30, the upper of the middle two.
            if (running > n / 2) {
                median = i;
                break;
            }
        }
        h.median[size_t(ch)] = median;
    }
    histogram = h;
    return true;
}
