#include <cstdlib>
#include <utility>
#include <vector>

#include "core/ops/FilterFrame.h"
#include "core/ops/Filters.h"

namespace {

// Means and spread of every 2 x 2 block of a pair of rows; block a covers columns a and a + 1. Each
// block is one of the four quadrants of four different pixels, so computing it once saves 3/4 of
// the work, and computing it byte by byte lets the compiler use vector code.
struct BlockRow {
    std::vector<uint8_t> mean;     // 3 per block, blue green red
    std::vector<uint16_t> part;    // one channel's share of the spread
    std::vector<uint16_t> spread;  // at most 12 * 255

    void Compute(const uint8_t* top, const uint8_t* bottom, int width) {
        const size_t blocks = size_t(width) - 1, bytes = 3 * blocks;
        mean.resize(bytes);
        part.resize(bytes);
        spread.resize(blocks);
        uint8_t* m = mean.data();
        uint16_t* p = part.data();
        for (size_t k = 0; k < bytes; ++k) {
            const int16_t a = top[k], b = top[k + 3], c = bottom[k], d = bottom[k + 3];
            const int16_t mk = int16_t((a + b + c + d) >> 2);  // non-negative: the shift truncates
            m[k] = uint8_t(mk);
            p[k] = uint16_t(std::abs(a - mk) + std::abs(b - mk) + std::abs(c - mk) + std::abs(d - mk));
        }
        for (size_t a = 0; a < blocks; ++a) spread[a] = uint16_t(p[3 * a] + p[3 * a + 1] + p[3 * a + 2]);
    }
};

}  // namespace

bool Smooth(Image& image) {
    BlockRow above, below;  // blocks over rows y - 1, y and over rows y, y + 1
    bool haveAbove = false;
    return ops_detail::RunFilter(
        image, [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width) {
            if (!haveAbove) above.Compute(up, mid, width);
            below.Compute(mid, down, width);
            const uint16_t* sb = below.spread.data();
            const uint16_t* sa = above.spread.data();
            for (int x = 1; x + 1 < width; ++x) {
                // Quadrants in order: q0 right-below, q1 left-below, q2 right-above, q3 left-above; only a
                // strictly smaller spread displaces an earlier one. Selects rather than branches: which
                // quadrant wins is as unpredictable as the picture.
                int best = sb[x];
                const uint8_t* m = below.mean.data() + 3 * size_t(x);
                const bool q1 = sb[x - 1] < best;
                best = q1 ? sb[x - 1] : best;
                m = q1 ? below.mean.data() + 3 * size_t(x - 1) : m;
                const bool q2 = sa[x] < best;
                best = q2 ? sa[x] : best;
                m = q2 ? above.mean.data() + 3 * size_t(x) : m;
                const bool q3 = sa[x - 1] < best;
                m = q3 ? above.mean.data() + 3 * size_t(x - 1) : m;
                out[3 * x] = m[0];
                out[3 * x + 1] = m[1];
                out[3 * x + 2] = m[2];
            }
            std::swap(above, below);
            haveAbove = true;
        });
}
