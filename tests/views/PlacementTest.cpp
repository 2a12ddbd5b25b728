/*
 * Checks the arithmetic that places a picture in a view, first one axis at a time and then with
 * the zoom factors an album computes for itself. PlaceAxis is fed sizes, scales and pans directly,
 * including a zero scale. The last test joins both halves: UpdateZoom takes the client size from
 * the fake frame, and PlacePicture must get that same size for the numbers to agree.
 */
#include "views/PicturePlacement.h"

#include <gtest/gtest.h>

#include <cmath>

#include "StripFixtures.h"

namespace {

// The expected values stand in the order srcPos, srcLen, dstPos, dstLen, scrolls.
struct PlacementCase {
    const char* name;
    int size;
    float scale;
    int client;
    int pan;
    AxisPlacement expected;
};

// For 300 pixels at 1.25 the scaled length is 375, which is 135 more than the client's 240. A pan
// of 500 stops at 135, and 135 / 1.25 gives source position 108, with 240 / 1.25 = 192 pixels
// visible.
TEST(PicturePlacement, PlacesEachAxisByScaleAndPan) {
    const PlacementCase cases[] = {
        // Smaller than the view: centred, never panned, whatever the pan says.
        {"fits and centres", 100, 1.0f, 240, 50, {0, 100, 70, 100, false}},
        {"fit to screen of 640 in 240", 640, 0.375f, 240, 0, {0, 640, 0, 240, false}},
        {"odd margin truncates", 100, 1.0f, 241, 0, {0, 100, 70, 100, false}},
        // Larger: the pan picks the source, clamped at both ends.
        {"wide picture panned", 640, 1.0f, 240, 30, {30, 240, 0, 240, true}},
        {"negative pan is 0", 640, 1.0f, 240, -40, {0, 240, 0, 240, true}},
        {"pan beyond the overhang stops at it", 640, 1.0f, 240, 1000, {400, 240, 0, 240, true}},
        // 240 / 1.2f is 199.99998 in single precision.
        {"scaled pan maps back to source pixels", 640, 1.2f, 240, 100, {83, 199, 0, 240, true}},
        {"overhang truncates", 300, 1.25f, 240, 500, {108, 192, 0, 240, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AxisPlacement a = PlaceAxis(c.size, c.scale, c.client, c.pan);
        EXPECT_EQ(a.srcPos, c.expected.srcPos);
        EXPECT_EQ(a.srcLen, c.expected.srcLen);
        EXPECT_EQ(a.dstPos, c.expected.dstPos);
        EXPECT_EQ(a.dstLen, c.expected.dstLen);
        EXPECT_EQ(a.scrolls, c.expected.scrolls);
    }
}

// Converting an infinity or NaN to int with a plain cast is undefined in C++, so TruncToInt has to
// pin down each of these results. Ordinary values are cut towards zero: -2.9 becomes -2, not -3.
TEST(PicturePlacement, ZeroScaleGivesDefinedNumbers) {
    // A hidden view reports a zero client size, and a fitted zoom then becomes 0.
    EXPECT_EQ(TruncToInt(240.0f / 0.0f), INT32_MAX);
    EXPECT_EQ(TruncToInt(-1.0f / 0.0f), INT32_MIN);
    EXPECT_EQ(TruncToInt(std::nanf("")), 0);
    EXPECT_EQ(TruncToInt(-2.9f), -2);
    const AxisPlacement a = PlaceAxis(640, 0.0f, 240, 0);
    EXPECT_FALSE(a.scrolls);
    EXPECT_EQ(a.dstLen, 0);
}

// The fitted zooms the album computes, placed in the film strip's client area.
TEST(PicturePlacement, FittedZoomsPlaceThePictureInTheView) {
    struct Case {
        const char* name;
        int zoom, width, height;
        float factor;
        int dstX, dstY, dstW, dstH;
    } cases[] = {
        {"landscape fit to screen", COvViewDoc::kZoomFitScreen, 640, 480, 0.375f, 0, 44, 240, 180},
        {"small picture is not enlarged", COvViewDoc::kZoomFitScreen, 100, 100, 1.0f, 70, 84, 100, 100},
        {"portrait fit to screen", COvViewDoc::kZoomFitScreen, 480, 640, 268.0f / 640.0f, 19, 0, 201, 268},
        {"fit height of a panorama", COvViewDoc::kZoomFitHeight, 2000, 536, 0.5f, 0, 0, 240, 268},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        viewtest::FakeFrame frame;
        COvViewDoc album;
        // The frame must be set before UpdateZoom, which needs its client size of 240 x 268.
        album.SetFrame(&frame);
        viewtest::AddPicture(album, viewtest::Shape::Decoded, c.width, c.height);
        album.m_zoomMode = c.zoom;
        album.UpdateZoom();
        // A 480 x 640 portrait could take 0.5 across but only 268 / 640 = 0.41875 down, so the
        // smaller one counts. Its width becomes 201, and the margin of 19.5 is cut to 19.
        EXPECT_FLOAT_EQ(album.m_zoomFactor, c.factor);
        const PicturePlacement p = PlacePicture(c.width, c.height, album.m_zoomFactor, 240, 268, 0, 0);
        EXPECT_EQ(p.x.dstPos, c.dstX);
        EXPECT_EQ(p.y.dstPos, c.dstY);
        EXPECT_EQ(p.x.dstLen, c.dstW);
        EXPECT_EQ(p.y.dstLen, c.dstH);
    }
}

}  // namespace
