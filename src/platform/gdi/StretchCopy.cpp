#include "platform/gdi/StretchCopy.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

void StretchCopy(Bitmap& dst, int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                 int sh) {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Columns are mapped once; rows that map to the same source row are copied whole.
    std::vector<int> column;
    column.reserve(size_t(dw));
    int firstI = -1, lastI = -1;
    for (int i = 0; i < dw; ++i) {
        const int x = dx + i;
        const int s = sx + int(int64_t(i) * sw / dw);
        if (x < 0 || x >= dst.Width()) continue;
        if (firstI < 0) firstI = i;
        lastI = i;
        column.push_back(s);
    }
    if (firstI < 0) return;
    const uint8_t* lastSource = nullptr;
    uint8_t* lastRow = nullptr;
    const size_t runBytes = size_t(lastI - firstI + 1) * 3;
    for (int j = 0; j < dh; ++j) {
        const int y = dy + j;
        if (y < 0 || y >= dst.Height()) continue;
        const int syj = sy + int(int64_t(j) * sh / dh);
        uint8_t* out = dst.Row(y) + size_t(dx + firstI) * 3;
        if (syj < 0 || syj >= src.Height()) continue;
        const uint8_t* in = src.Row(syj);
        if (in == lastSource) {
            std::memcpy(out, lastRow, runBytes);
            continue;
        }
        uint8_t* o = out;
        for (int s : column) {
            if (s >= 0 && s < src.Width()) {
                const uint8_t* p = in + size_t(s) * 3;
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
            }
            o += 3;
        }
        lastSource = in;
        lastRow = out;
    }
}

}  // namespace platform
