#include <cstdlib>
#include <vector>

#include "core/ops/FilterFrame.h"
#include "core/ops/Filters.h"

namespace {

// Means and spread of every 2 x 2 block of a pair of rows; block a covers columns a and a + 1. Each
// block is one of the four quadrants of four different pixels, so computing it once saves 3/4 of
// the work.
struct BlockRow {
    std::vector<uint8_t> mean;     // 3 per block, blue green red
    std::vector<uint16_t> spread;  // at most 12 * 255

    void Compute(const uint8_t* top, const uint8_t* bottom, int width) {
        const int blocks = width - 1;
        mean.resize(3 * size_t(blocks));
        spread.resize(size_t(blocks));
        for (int a = 0; a < blocks; ++a) {
            const uint8_t* t = top + 3 * a;
            const uint8_t* b = bottom + 3 * a;
            int s = 0;
            for (int c = 0; c < 3; ++c) {
                const int m = (t[c] + t[c + 3] + b[c] + b[c + 3]) / 4;
                mean[3 * size_t(a) + c] = uint8_t(m);
                s +=
                    std::abs(t[c] - m) + std::abs(t[c + 3] - m) + std::abs(b[c] - m) + std::abs(b[c + 3] - m);
            }
            spread[size_t(a)] = uint16_t(s);
        }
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
            for (int x = 1; x + 1 < width; ++x) {
                // Quadrants in order: q0 right-below, q1 left-below, q2 right-above, q3 left-above; an
                // earlier one wins a tie.
                const BlockRow* row = &below;
                int block = x;
                int best = below.spread[size_t(x)];
                if (below.spread[size_t(x - 1)] < best) best = below.spread[size_t(block = x - 1)];
                if (above.spread[size_t(x)] < best) {
                    row = &above;
                    best = above.spread[size_t(block = x)];
                }
                if (above.spread[size_t(x - 1)] < best) {
                    row = &above;
                    block = x - 1;
                }
                const uint8_t* m = row->mean.data() + 3 * size_t(block);
                out[3 * x] = m[0];
                out[3 * x + 1] = m[1];
                out[3 * x + 2] = m[2];
            }
            std::swap(above, below);
            haveAbove = true;
        });
}
