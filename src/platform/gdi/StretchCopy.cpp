#include "platform/gdi/StretchCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The destination offsets [first, last) along one axis that land inside [lo, hi) and whose source
// sample start + i * srcLen / dstLen lies inside [0, srcSize). Samples grow with i, so the offsets
// with a valid sample form one run.
struct Span {
    int first = 0;
    int last = 0;
};

Span VisibleSpan(int dstStart, int dstLen, int lo, int hi, int srcStart, int srcLen, int srcSize) {
    int64_t first = std::max<int64_t>(0, int64_t(lo) - dstStart);
    int64_t last = std::min<int64_t>(dstLen, int64_t(hi) - dstStart);
    auto sample = [&](int64_t i) { return srcStart + i * srcLen / dstLen; };
    // Both bounds by binary search: the sample is monotonic in i.
    int64_t a = first, b = last;
    while (a < b) {
        const int64_t m = a + (b - a) / 2;
        if (sample(m) < 0)
            a = m + 1;
        else
            b = m;
    }
    first = a;
    b = last;
    while (a < b) {
        const int64_t m = a + (b - a) / 2;
        if (sample(m) < srcSize)
            a = m + 1;
        else
            b = m;
    }
    last = a;
    if (last <= first) return {};
    return {int(first), int(last)};
}

// One destination row from the source row's sampled pixels (byte offsets in `column`). The first
// `words` samples are not the row's last pixel, so a 24-bit one may be read as a word with the next
// pixel's first byte on top, which the opaque fourth byte then covers.
template <PixelFormat Out, PixelFormat In>
void SampleRow(uint8_t* out, const uint8_t* in, const std::vector<uint32_t>& column, size_t words) {
    size_t i = 0;
    if constexpr (Out == PixelFormat::Bgrx32 && In == PixelFormat::Bgr24) {
        for (; i < words; ++i, out += 4) {
            uint32_t word;
            std::memcpy(&word, in + column[i], 4);
            word |= 0xFF000000u;
            std::memcpy(out, &word, 4);
        }
    }
    for (; i < column.size(); ++i) {
        const uint8_t* p = in + column[i];
        if constexpr (Out == PixelFormat::Bgrx32) {
            uint32_t word;
            if constexpr (In == PixelFormat::Bgrx32)
                std::memcpy(&word, p, 4);
            else
                word = 0xFF000000u | uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
            std::memcpy(out, &word, 4);
            out += 4;
        } else {
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            out += 3;
        }
    }
}

using RowSampler = void (*)(uint8_t*, const uint8_t*, const std::vector<uint32_t>&, size_t);

RowSampler SamplerFor(PixelFormat out, PixelFormat in) {
    constexpr PixelFormat k24 = PixelFormat::Bgr24, k32 = PixelFormat::Bgrx32;
    if (out == k32) return in == k32 ? SampleRow<k32, k32> : SampleRow<k32, k24>;
    return in == k32 ? SampleRow<k24, k32> : SampleRow<k24, k24>;
}

}  // namespace

void StretchCopy(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                 int sh) {
    StretchCopy(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, Rect{0, 0, dst.PixelWidth(), dst.PixelHeight()});
}

void StretchCopy(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                 int sh, const Rect& clip) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    const Rect area = clip.Intersect(Rect{0, 0, dst.PixelWidth(), dst.PixelHeight()});
    if (area.IsEmpty()) return;
    const Span cols = VisibleSpan(dx, dw, area.left, area.right, sx, sw, src.PixelWidth());
    const Span rows = VisibleSpan(dy, dh, area.top, area.bottom, sy, sh, src.PixelHeight());
    if (cols.last <= cols.first || rows.last <= rows.first) return;

    // Columns are mapped once; rows that map to the same source row are copied whole.
    std::vector<uint32_t> column;
    column.reserve(size_t(cols.last - cols.first));
    const uint32_t inPixel = uint32_t(src.BytesPerPixel());
    for (int i = cols.first; i < cols.last; ++i) column.push_back(uint32_t(sx + int64_t(i) * sw / dw) * inPixel);
    const size_t runBytes = column.size() * size_t(dst.BytesPerPixel());
    const size_t outOffset = size_t(dx + cols.first) * size_t(dst.BytesPerPixel());
    const RowSampler sample = SamplerFor(dst.Format(), src.Format());
    // Samples rise along the row: those before the first of the source row's last pixel come first.
    const uint32_t lastPixel = uint32_t(src.PixelWidth() - 1) * inPixel;
    const size_t words = size_t(std::lower_bound(column.begin(), column.end(), lastPixel) - column.begin());

    const uint8_t* lastSource = nullptr;
    const uint8_t* lastRow = nullptr;
    for (int j = rows.first; j < rows.last; ++j) {
        uint8_t* out = dst.Row(dy + j) + outOffset;
        const uint8_t* in = src.Row(int(sy + int64_t(j) * sh / dh));
        if (in == lastSource) {
            std::memcpy(out, lastRow, runBytes);
            continue;
        }
        sample(out, in, column, words);
        lastSource = in;
        lastRow = out;
    }
}

}  // namespace platform
