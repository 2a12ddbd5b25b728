#include "core/ops/Tone.h"

#include <cstdint>
#include <vector>

#include "core/ops/OpsSupport.h"

using ops_detail::ClampInt;

namespace {

// Beyond +-255 every value clamps the same way; limiting the argument keeps the sums in range.
int LimitShift(int v) {
    return ClampInt(v, -255, 255);
}

// Calls fn(row, bytes) for the pixel bytes of every row; padding is left alone.
template <typename Fn>
void ForEachRow(PixelBuffer& pb, Fn fn) {
    const size_t rowBytes = 3 * size_t(pb.width);
    for (int y = 0; y < pb.height; ++y) fn(pb.bits + size_t(y) * pb.stride, rowBytes);
}

void ApplyTable(PixelBuffer& pb, const uint8_t (&table)[256]) {
    ForEachRow(pb, [&](uint8_t* row, size_t n) {
        for (size_t k = 0; k < n; ++k) row[k] = table[row[k]];
    });
}

}  // namespace

bool AddBrightness(Image& image, int delta) {
    if (!ops_detail::HasPicture(image)) return false;
    const int16_t d = int16_t(LimitShift(delta));
    // Plain arithmetic on 16-bit values, which the compiler turns into vector code.
    ForEachRow(*image.m_pixels, [d](uint8_t* row, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            const int16_t v = int16_t(row[k] + d);
            row[k] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    });
    image.m_modified = true;
    return true;
}

bool AdjustContrast(Image& image, int amount) {
    if (!ops_detail::HasPicture(image)) return false;
    if (amount >= -100 && amount <= 100) {
        // v * slope <= 255 * 200 fits 16 bits unsigned, and with a non-negative product the
        // truncating division is a plain unsigned one.
        const uint16_t slope = uint16_t(amount + 100);
        const int16_t offset = int16_t(amount);
        ForEachRow(*image.m_pixels, [=](uint8_t* row, size_t n) {
            for (size_t k = 0; k < n; ++k) {
                const int16_t v = int16_t(uint16_t(row[k] * slope) / 100) - offset;
                row[k] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
        });
    } else {
        uint8_t table[256];
        for (int v = 0; v < 256; ++v) {
            const int64_t r = int64_t(v) * (int64_t(amount) + 100) / 100 - amount;
            table[v] = uint8_t(r < 0 ? 0 : (r > 255 ? 255 : r));
        }
        ApplyTable(*image.m_pixels, table);
    }
    image.m_modified = true;
    return true;
}

bool SubtractChannels(Image& image, int red, int green, int blue) {
    if (!ops_detail::HasPicture(image)) return false;
    PixelBuffer& pb = *image.m_pixels;
    // One row's worth of shifts in byte order blue, green, red, so the inner loop is a plain
    // element-wise subtraction.
    std::vector<int16_t> shift(3 * size_t(pb.width));
    const int16_t b = int16_t(LimitShift(blue)), g = int16_t(LimitShift(green)), r = int16_t(LimitShift(red));
    for (size_t k = 0; k < shift.size(); k += 3) {
        shift[k] = b;
        shift[k + 1] = g;
        shift[k + 2] = r;
    }
    const int16_t* s = shift.data();
    ForEachRow(pb, [s](uint8_t* row, size_t n) {
        for (size_t k = 0; k < n; ++k) {
            const int16_t v = int16_t(row[k] - s[k]);
            row[k] = uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
    });
    image.m_modified = true;
    return true;
}
