#include <algorithm>
#include <vector>

#include "core/ops/FilterFrame.h"
#include "core/ops/Filters.h"

bool Sharpen(Image& image) {
    std::vector<int16_t> sharpened;
    return ops_detail::RunFilter(
        image, [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width) {
            const size_t bytes = 3 * size_t(width);
            sharpened.resize(bytes);
            int16_t* v = sharpened.data();
            // Channel by channel first: -306 ... 561 fits 16 bits, and the division truncates toward zero
            // as C++ does.
            for (size_t k = 3; k + 3 < bytes; ++k) {
                const int16_t lap = int16_t(4 * mid[k] - up[k] - down[k] - mid[k - 3] - mid[k + 3]);
                v[k] = int16_t(mid[k] + int16_t(3 * lap) / 10);
            }
            for (size_t k = 3; k + 3 < bytes; k += 3) {
                const int b = v[k], g = v[k + 1], r = v[k + 2];
                const int hi = std::max({b, g, r}), lo = std::min({b, g, r});
                if (hi <= 255 && lo >= 0) {
                    out[k] = uint8_t(b);
                    out[k + 1] = uint8_t(g);
                    out[k + 2] = uint8_t(r);
                    continue;
                }
                const int over = hi > 255 ? hi - 255 : 0;
                const int under = lo < 0 ? -lo : 0;
                const int shift = under - over;
                // The shift brings the offending side back to the range; the other channels are clamped
                // so that a spread wider than 255 cannot wrap round.
                out[k] = uint8_t(ops_detail::Clamp255(b + shift));
                out[k + 1] = uint8_t(ops_detail::Clamp255(g + shift));
                out[k + 2] = uint8_t(ops_detail::Clamp255(r + shift));
            }
        });
}
