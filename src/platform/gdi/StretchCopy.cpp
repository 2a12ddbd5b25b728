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
    for (int i = cols.first; i < cols.last; ++i) column.push_back(uint32_t(sx + int64_t(i) * sw / dw) * 3);
    const size_t runBytes = column.size() * 3;
    const size_t outOffset = size_t(dx + cols.first) * 3;

    const uint8_t* lastSource = nullptr;
    const uint8_t* lastRow = nullptr;
    for (int j = rows.first; j < rows.last; ++j) {
        uint8_t* out = dst.Row(dy + j) + outOffset;
        const uint8_t* in = src.Row(int(sy + int64_t(j) * sh / dh));
        if (in == lastSource) {
            std::memcpy(out, lastRow, runBytes);
            continue;
        }
        uint8_t* o = out;
        for (uint32_t s : column) {
            const uint8_t* p = in + s;
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
            o += 3;
        }
        lastSource = in;
        lastRow = out;
    }
}

}  // namespace platform
