#include "views/PictureDrawing.h"

#include "core/PixelBuffer.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScaledPictureCache.h"

#include <algorithm>
#include <cmath>
#include "views/PictureColours.h"

using platform::Rect;

namespace {

struct Source {
    int x, y, w, h;
    float scale;  // picture pixels per bitmap pixel
};

Source InCopy(const PixelBuffer& px, const PicturePlacement& pl) {
    const int bw = px.bitmap->Width(), bh = px.bitmap->Height();
    if (bw == px.width && bh == px.height) return {pl.x.srcPos, pl.y.srcPos, pl.x.srcLen, pl.y.srcLen, 1.0f};
    const double fx = double(bw) / px.width, fy = double(bh) / px.height;
    const int x = std::clamp(int(pl.x.srcPos * fx), 0, bw - 1), y = std::clamp(int(pl.y.srcPos * fy), 0, bh - 1);
    const int right = std::clamp(int(std::ceil((pl.x.srcPos + pl.x.srcLen) * fx)), x + 1, bw);
    const int bottom = std::clamp(int(std::ceil((pl.y.srcPos + pl.y.srcLen) * fy)), y + 1, bh);
    return {x, y, right - x, bottom - y, float(px.width) / float(bw)};
}

}  // namespace

PicturePlacement DrawPlacedPicture(platform::DC& dc, const PixelBuffer& px, float s, int panX, int panY,
                                   platform::Color background, platform::ScaledPictureCache* scaled,
                                   int areaHeight) {
    const int cw = dc.Width(), ch = areaHeight >= 0 ? std::min(areaHeight, dc.Height()) : dc.Height();
    const PicturePlacement pl = PlacePicture(px.width, px.height, s, cw, ch, panX, panY);
    const Rect dest{pl.x.dstPos, pl.y.dstPos, pl.x.dstPos + pl.x.dstLen, pl.y.dstPos + pl.y.dstLen};
    // A picture that could not be decoded shows the background. Truncated source sizes can leave a
    // last row or column without source pixels: it must not keep the previous repaint.
    if (!px.bitmap || pl.x.srcPos + pl.x.srcLen > px.width || pl.y.srcPos + pl.y.srcLen > px.height)
        dc.FillRect(dest, background);
    if (px.bitmap) {
        // A copy decoded for the view has the picture's size but fewer pixels: the same part of it,
        // in the copy's pixels.
        const Source src = InCopy(px, pl);
        if (scaled) {
            const platform::ColourStep colours = DisplayColours(px);
            scaled->Draw(dc, dest.left, dest.top, dest.Width(), dest.Height(), *px.bitmap, src.x, src.y, src.w,
                         src.h, s * src.scale, &colours);
        } else {
            dc.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), *px.bitmap, src.x, src.y, src.w, src.h);
        }
    }
    if (float(px.width) * s < float(cw)) {
        dc.FillRect({0, 0, dest.left, ch}, background);
        dc.FillRect({dest.right, 0, cw, ch}, background);
    }
    if (float(px.height) * s < float(ch)) {
        dc.FillRect({0, 0, cw, dest.top}, background);
        dc.FillRect({0, dest.bottom, cw, ch}, background);
    }
    return pl;
}
