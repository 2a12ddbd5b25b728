#include "platform/gdi/AreaScale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace platform {

namespace {

constexpr uint32_t kOne = 1u << 16;  // weights of one destination pixel sum to this

// The source pixels one destination pixel covers: `first` with weight wFirst, `count - 2` whole
// pixels with wMid each, the last with wLast (count 1: only the first, with all the weight).
struct Span {
    int first = 0;
    int count = 1;
    uint32_t wFirst = kOne, wMid = 0, wLast = 0;
};

std::vector<Span> Spans(int from, int to) {
    std::vector<Span> spans(static_cast<size_t>(to));
    const double f = double(from) / double(to);
    const uint32_t wMid = uint32_t(double(kOne) / f);
    for (int i = 0; i < to; ++i) {
        const double start = i * f, end = std::min(double(from), (i + 1) * f);
        Span& s = spans[size_t(i)];
        s.first = std::min(from - 1, int(start));
        const int last = std::max(s.first, std::min(from - 1, int(std::ceil(end)) - 1));
        s.count = last - s.first + 1;
        if (s.count == 1) continue;
        const double firstCover = std::min(end, double(s.first + 1)) - start;
        s.wFirst = uint32_t(firstCover / f * kOne);
        s.wMid = wMid;
        // Whatever the truncations left goes to the last pixel, so the weights sum to exactly kOne.
        s.wLast = kOne - s.wFirst - uint32_t(s.count - 2) * wMid;
    }
    return spans;
}

// One source row reduced across: 16-bit sums per channel, in units of 1/256 of a level.
void ReduceRow(const uint8_t* row, const std::vector<Span>& spans, uint16_t* out) {
    for (const Span& s : spans) {
        const uint8_t* p = row + 3 * size_t(s.first);
        if (s.count == 1) {
            out[0] = uint16_t(p[0] << 8);
            out[1] = uint16_t(p[1] << 8);
            out[2] = uint16_t(p[2] << 8);
            out += 3;
            continue;
        }
        uint32_t m0 = 0, m1 = 0, m2 = 0;
        const uint8_t* q = p + 3;
        for (int k = 2; k < s.count; ++k, q += 3) {
            m0 += q[0];
            m1 += q[1];
            m2 += q[2];
        }
        out[0] = uint16_t((s.wFirst * p[0] + s.wMid * m0 + s.wLast * q[0]) >> 8);
        out[1] = uint16_t((s.wFirst * p[1] + s.wMid * m1 + s.wLast * q[1]) >> 8);
        out[2] = uint16_t((s.wFirst * p[2] + s.wMid * m2 + s.wLast * q[2]) >> 8);
        out += 3;
    }
}

}  // namespace

std::unique_ptr<Bitmap> AreaScaled(const Bitmap& source, int width, int height) {
    width = std::clamp(width, 1, int(source.Width()));
    height = std::clamp(height, 1, int(source.Height()));
    auto out = Bitmap::Create(width, height);
    if (!out) return nullptr;
    const std::vector<Span> across = Spans(source.Width(), width);
    const std::vector<Span> down = Spans(source.Height(), height);
    const size_t n = 3 * size_t(width);
    std::vector<uint16_t> reduced(n);
    std::vector<uint32_t> sums(n);
    int reducedRow = -1;
    auto rowAt = [&](int y) -> const uint16_t* {
        if (y != reducedRow) {
            ReduceRow(source.Row(y), across, reduced.data());
            reducedRow = y;
        }
        return reduced.data();
    };
    for (int y = 0; y < height; ++y) {
        const Span& s = down[size_t(y)];
        std::fill(sums.begin(), sums.end(), 0u);
        for (int k = 0; k < s.count; ++k) {
            const uint32_t w = k == 0 ? s.wFirst : k == s.count - 1 ? s.wLast : s.wMid;
            const uint16_t* r = rowAt(s.first + k);
            for (size_t i = 0; i < n; ++i) sums[i] += w * r[i];
        }
        uint8_t* o = out->Row(y);
        // Sums are in units of 2^-24 of a level: round to the nearest.
        for (size_t i = 0; i < n; ++i) o[i] = uint8_t((uint64_t(sums[i]) + (1u << 23)) >> 24);
    }
    return out;
}

}  // namespace platform
