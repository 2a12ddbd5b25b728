#include <algorithm>
#include <vector>

#include "core/ops/FilterFrame.h"
#include "core/ops/Filters.h"

namespace {

// A pixel whose channels leave 0 ... 255 is shifted back as a whole: by the excess above 255, or by
// the shortfall below 0, or by their difference when both happen. The channels are then clamped so
// that a spread wider than 255 cannot wrap round.
inline void FixPixel(const int16_t* v, uint8_t* out) {
    const int b = v[0], g = v[1], r = v[2];
    const int hi = std::max({b, g, r}), lo = std::min({b, g, r});
    const int shift = (lo < 0 ? -lo : 0) - (hi > 255 ? hi - 255 : 0);
    out[0] = uint8_t(ops_detail::Clamp255(b + shift));
    out[1] = uint8_t(ops_detail::Clamp255(g + shift));
    out[2] = uint8_t(ops_detail::Clamp255(r + shift));
}

}  // namespace

bool Sharpen(Image& image) {
    std::vector<int16_t> sharpened;
    return ops_detail::RunFilter(
        image, [&](const uint8_t* up, const uint8_t* mid, const uint8_t* down, uint8_t* out, int width) {
            const size_t bytes = 3 * size_t(width);
            sharpened.resize(bytes);
            int16_t* v = sharpened.data();
            // Channel by channel first: -306 ... 561 fits 16 bits, and the division truncates toward zero
            // as C++ does. Storing the clamped value is already the answer for a pixel within range.
            for (size_t k = 3; k + 3 < bytes; ++k) {
                const int16_t lap = int16_t(4 * mid[k] - up[k] - down[k] - mid[k - 3] - mid[k + 3]);
                const int16_t s = int16_t(mid[k] + int16_t(3 * lap) / 10);
                v[k] = s;
                out[k] = uint8_t(s < 0 ? 0 : (s > 255 ? 255 : s));
            }
            // Out-of-range pixels are rare in pictures: look for them 16 pixels at a time.
            const size_t end = bytes - 3;
            constexpr size_t kChunk = 48;
            for (size_t k = 3; k < end; k += kChunk) {
                const size_t stop = std::min(k + kChunk, end);
                int outside = 0;
                for (size_t j = k; j < stop; ++j) outside |= uint16_t(v[j]) > 255;
                if (!outside) continue;
                for (size_t j = k; j < stop; j += 3)
                    if (uint16_t(v[j]) > 255 || uint16_t(v[j + 1]) > 255 || uint16_t(v[j + 2]) > 255)
                        FixPixel(v + j, out + j);
            }
        });
}
