/*
 * Turns a band dragged in the view into a rectangle of picture pixels. SettleCropBand orders the
 * band's edges and trims it to the picture shown; BandToPicture then undoes placement, panning and
 * scale, each axis on its own.
 */
#include "views/CropBand.h"

#include <algorithm>
#include <utility>

using platform::Rect;

namespace {

void KeepWithin(int& low, int& high, const AxisPlacement& a) {
    if (a.scrolls) return;  // a panned picture fills the view; Crop clamps what lies beyond it
    low = std::max(low, a.dstPos);
    high = std::min(high, a.dstPos + a.dstLen);
}

// With dstPos 20, scale 0.5 and a band from 30 to 80 on an axis that does not scroll, start is 10
// and k is 2, giving 20 to 120. On a scrolling axis the pan replaces the offset.
void ToPicture(int low, int high, const AxisPlacement& a, float s, int pan, int& from, int& to) {
    const int start = a.scrolls ? low + pan : low - a.dstPos;
    const float k = 1.0f / s;
    from = TruncToInt(float(start) * k);
    to = TruncToInt(float(start + (high - low)) * k);
}

}  // namespace

Rect SettleCropBand(Rect band, const PicturePlacement& pl) {
    // A drag may run right to left or upwards; the edges must be in order before KeepWithin trims
    // low and high.
    if (band.right < band.left) std::swap(band.left, band.right);
    if (band.bottom < band.top) std::swap(band.top, band.bottom);
    KeepWithin(band.left, band.right, pl.x);
    KeepWithin(band.top, band.bottom, pl.y);
    // A band without area, or wholly beside the picture, comes back as an empty rectangle.
    if (band.left >= band.right || band.top >= band.bottom) return {};
    return band;
}

Rect BandToPicture(const Rect& band, const PicturePlacement& pl, float s, int panX, int panY) {
    Rect r;
    ToPicture(band.left, band.right, pl.x, s, panX, r.left, r.right);
    ToPicture(band.top, band.bottom, pl.y, s, panY, r.top, r.bottom);
    return r;
}
