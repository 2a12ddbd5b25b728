#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "GdiFixtures.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ImageList.h"

namespace gdifixtures {

// A 4 x 4 numbered icon with its mask colour at (1, 1).
inline platform::ImageList MaskedIcons() {
    platform::ImageList icons(4, 4);
    auto icon = Numbered(4, 4);
    platform::DC(*icon).SetPixel(1, 1, platform::ImageList::kMaskColor);
    icons.Add(std::move(icon));
    return icons;
}

// One drawing on a 30 x 20 surface; `same` is a 12 x 9 source of the surface's scale.
struct DrawingCase {
    const char* name;
    std::function<void(platform::DC&, const platform::Bitmap& same)> draw;
};

// Every kind of drawing that has nothing finer than a point (no text, whole stretching ratios):
// placements, clipping, raster modes, dashes, blits from `picture` (12 x 9), from `same` and from the
// surface itself, and an icon of `icons`. Both must outlive the cases.
inline std::vector<DrawingCase> PointDrawings(const platform::Bitmap& picture, const platform::ImageList& icons) {
    using namespace platform;
    return {
        {"fill, clipped", [](DC& dc, const Bitmap&) {
             dc.SetClipBox({3, 2, 25, 17});
             dc.FillRect({-5, 1, 20, 30}, RGB(200, 10, 10));
         }},
        {"xor fill", [](DC& dc, const Bitmap&) {
             dc.SetRasterMode(RasterMode::XorPen);
             dc.FillRect({2, 2, 18, 11}, RGB(255, 0, 128));
         }},
        {"set pixel", [](DC& dc, const Bitmap&) {
             dc.SetPixel(0, 0, RGB(1, 2, 3));
             dc.SetPixel(29, 19, RGB(4, 5, 6));
             dc.SetPixel(30, 5, RGB(7, 8, 9));  // outside: nothing
         }},
        {"lines", [](DC& dc, const Bitmap&) {
             dc.SetPen({PenStyle::Solid, RGB(0, 0, 255)});
             dc.MoveTo(1, 1);
             dc.LineTo(28, 13);
             dc.LineTo(3, 18);
             dc.OutlineRect({5, 4, 22, 15});
         }},
        {"dashes over an opaque background, clipped", [](DC& dc, const Bitmap&) {
             dc.SetClipBox({0, 0, 20, 20});
             dc.SetPen({PenStyle::Dash, RGB(0, 0, 0)});
             dc.SetBackgroundColor(RGB(250, 250, 0));
             dc.Polyline({{-4, 3}, {27, 3}, {27, 17}, {2, 17}});
         }},
        {"inverting band", [](DC& dc, const Bitmap&) {
             dc.SetRasterMode(RasterMode::Not);
             dc.SetPen({PenStyle::Dash, RGB(0, 0, 0)});
             dc.SetBackgroundMode(BackgroundMode::Transparent);
             dc.Polyline({{4, 4}, {24, 4}, {24, 16}, {4, 16}, {4, 4}});
         }},
        {"blit of a picture, partly outside it",
         [&picture](DC& dc, const Bitmap&) { dc.BitBlt(4, 3, 20, 20, picture, -2, 1); }},
        {"blit of a surface of the same scale",
         [](DC& dc, const Bitmap& same) { dc.BitBlt(-3, 8, 14, 9, same, 1, 0); }},
        {"blit within the surface, overlapping",
         [](DC& dc, const Bitmap&) { dc.BitBlt(2, 3, 20, 12, dc.Target(), 0, 0); }},
        {"inverting blits", [&picture](DC& dc, const Bitmap& same) {
             dc.BitBlt(1, 1, 12, 9, picture, 0, 0, BlitOp::SourceInvert);
             dc.BitBlt(10, 6, 12, 9, same, 0, 0, BlitOp::SourceInvert);
             dc.BitBlt(20, 0, 20, 5, picture, 0, 0, BlitOp::DestInvert);
         }},
        {"stretch at whole ratios", [&picture](DC& dc, const Bitmap&) {
             dc.StretchBlt(0, 0, 12, 9, picture, 0, 0, 12, 9);
             dc.StretchBlt(10, 2, 24, 18, picture, 0, 0, 12, 9);
         }},
        {"icon with its mask", [&icons](DC& dc, const Bitmap&) {
             dc.SetClipBox({0, 0, 28, 20});
             icons.Draw(dc, 0, 25, 3);
         }},
    };
}

}  // namespace gdifixtures
