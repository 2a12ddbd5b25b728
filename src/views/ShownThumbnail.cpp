#include "views/ShownThumbnail.h"

#include <algorithm>
#include <cstdint>

#include "core/PixelBuffer.h"
#include "platform/gdi/DC.h"

namespace views {
namespace {
// A record whose sizes disagree with its bitmap must not read past the bitmap.
platform::Size Held(const PixelBuffer& px) {
    if (!px.thumbBitmap) return {int(px.thumbWidth), int(px.thumbHeight)};
    return {std::min<int>(px.thumbWidth, px.thumbBitmap->Width()),
            std::min<int>(px.thumbHeight, px.thumbBitmap->Height())};
}
}  // namespace

platform::Size ShownThumbnail(const PixelBuffer& px, int box) {
    const platform::Size held = Held(px);
    const int w = held.width, h = held.height;
    if (w <= 0 || h <= 0 || std::max(w, h) <= box) return held;
    const int side = std::max(1, box);
    if (w >= h) return {side, std::max(1, int(int64_t(h) * side / w))};
    return {std::max(1, int(int64_t(w) * side / h)), side};
}

void DrawThumbnail(platform::DC& dc, int x, int y, platform::Size size, const PixelBuffer& px) {
    if (!px.thumbBitmap) return;
    const platform::Size held = Held(px);
    if (size.width == held.width && size.height == held.height)
        dc.BitBlt(x, y, held.width, held.height, *px.thumbBitmap, 0, 0);
    else
        dc.StretchBlt(x, y, size.width, size.height, *px.thumbBitmap, 0, 0, held.width, held.height);
}

}  // namespace views
