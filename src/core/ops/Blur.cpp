#include <vector>

#include "core/ops/FilterFrame.h"
#include "core/ops/Filters.h"

bool Blur(Image& image) {
    std::vector<uint16_t> columns;
    return ops_detail::RunFilter(
        image, [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width) {
            // Sums of three rows first, then of three neighbouring column sums: 4 additions a value
            // instead of 8, all in 16 bits (at most 9 * 255).
            const size_t bytes = 3 * size_t(width);
            columns.resize(bytes);
            uint16_t* c = columns.data();
            for (size_t k = 0; k < bytes; ++k) c[k] = uint16_t(up[k] + mid[k] + down[k]);
            for (size_t k = 3; k + 3 < bytes; ++k) out[k] = uint8_t(uint16_t(c[k - 3] + c[k] + c[k + 3]) / 9);
        });
}
