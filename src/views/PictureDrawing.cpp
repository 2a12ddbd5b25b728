#include "views/PictureDrawing.h"

#include "core/PixelBuffer.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ScaledPictureCache.h"

#include <algorithm>
#include "views/PictureColours.h"

using platform::Rect;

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
    if (px.bitmap && scaled) {
        const platform::ColourStep colours = DisplayColours(px);
        scaled->Draw(dc, dest.left, dest.top, dest.Width(), dest.Height(), *px.bitmap, pl.x.srcPos,
                     pl.y.srcPos, pl.x.srcLen, pl.y.srcLen, s, &colours);
    }
    else if (px.bitmap)
        dc.StretchBlt(dest.left, dest.top, dest.Width(), dest.Height(), *px.bitmap, pl.x.srcPos, pl.y.srcPos,
                      pl.x.srcLen, pl.y.srcLen);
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
