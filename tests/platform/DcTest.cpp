/*
 * Draws into small in-memory bitmaps through a DC and compares the resulting pixels. The expected
 * picture is either written out as text, where # marks the colour asked for, or made by a second
 * drawing that avoids the feature under test, such as an unclipped one. A DC carries its clip box,
 * pen, raster mode, current position and dash phase from call to call, so the order of calls
 * matters and table cases start with a new DC. Rectangles are half open: left and top belong to
 * them, right and bottom do not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GdiFixtures.h"
#include "platform/gdi/DC.h"

using namespace platform;
using gdifixtures::Filled;
using gdifixtures::Map;
using gdifixtures::Numbered;
using gdifixtures::Pixel;
using gdifixtures::SamePixels;

namespace {
const Color kWhite = RGB(255, 255, 255);
const Color kBlack = RGB(0, 0, 0);
// Reaches far past the 6 by 4 bitmap on each side, so a case using it is limited by the bitmap
// alone.
const Rect kNoClip{-1000, -1000, 1000, 1000};
}  // namespace

TEST(Dc, FillExcludesRightAndBottomEdgesAndStaysInsideClipAndBitmap) {
    struct Case {
        const char* name;
        // {1, 1, 4, 3} paints columns 1 to 3 in rows 1 and 2. A rectangle whose left lies beyond
        // its right, as in the last case, paints nothing; its edges are not swapped.
        Rect fill;
        Rect clip;
        const char* map;
    } cases[] = {
        {"plain", {1, 1, 4, 3}, kNoClip, "......\n.###..\n.###..\n......\n"},
        {"past the bitmap", {-2, -1, 2, 9}, kNoClip, "##....\n##....\n##....\n##....\n"},
        {"clipped", {2, 0, 6, 4}, {0, 1, 4, 3}, "......\n..##..\n..##..\n......\n"},
        {"empty", {3, 1, 3, 3}, kNoClip, "......\n......\n......\n......\n"},
        {"inside out", {4, 3, 1, 1}, kNoClip, "......\n......\n......\n......\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bmp = Filled(6, 4, kBlack);
        DC dc(*bmp);
        dc.SetClipBox(c.clip);
        dc.FillRect(c.fill, kWhite);
        EXPECT_EQ(Map(*bmp, kWhite), c.map);
    }
}

TEST(Dc, ClipBoxStaysInsideTheBitmap) {
    auto bmp = Filled(6, 4, kBlack);
    DC dc(*bmp);
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 6, 4}));
    // The box is cut to the bitmap when it is set: {-5, -5, 100, 3} on 6 by 4 reads back as {0, 0,
    // 6, 3}.
    dc.SetClipBox({-5, -5, 100, 3});
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 6, 3}));
    dc.SetClipBox({10, 10, 20, 20});
    EXPECT_TRUE(dc.GetClipBox().IsEmpty());
    // An empty clip box means that nothing may be drawn. It must not be mistaken for having no
    // clip, which is what ResetClipBox() brings back.
    dc.FillRect({0, 0, 6, 4}, kWhite);
    EXPECT_EQ(Map(*bmp, kWhite).find('#'), std::string::npos);
    dc.ResetClipBox();
    EXPECT_EQ(dc.GetClipBox(), (Rect{0, 0, 6, 4}));
}

TEST(Dc, LineLeavesItsEndPointOut) {
    struct Case {
        const char* name;
        // The longer axis advances one pixel per step and the other is rounded. For {0, 0} to {5,
        // 2}, y runs through 0, 0.4, 0.8, 1.2 and 1.6, giving rows 0, 0, 1, 1, 2; the pixel at x =
        // 5 is left out.
        Point from, to;
        const char* map;
    } cases[] = {
        {"right", {0, 0}, {4, 0}, "####..\n......\n......\n......\n"},
        {"left", {5, 3}, {1, 3}, "......\n......\n......\n..####\n"},
        {"down", {0, 0}, {0, 3}, "#.....\n#.....\n#.....\n......\n"},
        {"diagonal", {0, 0}, {3, 3}, "#.....\n.#....\n..#...\n......\n"},
        {"shallow", {0, 0}, {5, 2}, "##....\n..##..\n....#.\n......\n"},
        {"steep up", {1, 3}, {2, 0}, "......\n..#...\n.#....\n.#....\n"},
        {"single point", {2, 2}, {2, 2}, "......\n......\n......\n......\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bmp = Filled(6, 4, kBlack);
        DC dc(*bmp);
        dc.SetPen({PenStyle::Solid, kWhite});
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        EXPECT_EQ(Map(*bmp, kWhite), c.map);
        // The position moves to the end point although that pixel was not drawn. The next LineTo()
        // starts with it, so joined lines have neither a gap nor a doubled pixel.
        EXPECT_EQ(dc.CurrentPosition(), c.to);
    }
}

// In XOR mode a pixel drawn twice would drop out, so a closed outline shows every joint drawn once.
TEST(Dc, JoinedLinesDrawEveryPixelOnce) {
    auto bmp = Filled(6, 5, kBlack);
    DC dc(*bmp);
    dc.SetRasterMode(RasterMode::XorPen);
    dc.SetPen({PenStyle::Solid, kWhite});
    // The outline occupies columns 0 to 4 and rows 0 to 3, fourteen pixels. Were a corner drawn by
    // both of its sides, the second xor would turn it black again.
    dc.OutlineRect({0, 0, 5, 4});
    EXPECT_EQ(Map(*bmp, kWhite), "#####.\n#...#.\n#...#.\n#####.\n......\n");
}

TEST(Dc, RasterModesCombinePenAndPixel) {
    const Color base = RGB(0x12, 0x34, 0x56), pen = RGB(0xF0, 0x0F, 0xAA);
    struct Case {
        RasterMode mode;
        // Only the first three modes depend on the pen. Not inverts what is already there: 0x12
        // becomes 0xED, 0x34 becomes 0xCB and 0x56 becomes 0xA9.
        Color expected;
    } cases[] = {
        {RasterMode::CopyPen, pen},
        {RasterMode::XorPen, RGB(0x12 ^ 0xF0, 0x34 ^ 0x0F, 0x56 ^ 0xAA)},
        {RasterMode::NotCopyPen, RGB(0x0F, 0xF0, 0x55)},
        {RasterMode::Not, RGB(0xED, 0xCB, 0xA9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        auto bmp = Filled(2, 1, base);
        DC dc(*bmp);
        dc.SetRasterMode(c.mode);
        dc.SetPen({PenStyle::Solid, pen});
        dc.MoveTo(0, 0);
        // The line stops before x = 1, so it colours pixel 0 only and the fill colours pixel 1.
        // Lines and fills are thereby held to the same result for each mode.
        dc.LineTo(1, 0);
        dc.FillRect({1, 0, 2, 1}, pen);
        EXPECT_EQ(dc.GetPixel(0, 0), c.expected);
        EXPECT_EQ(dc.GetPixel(1, 0), c.expected);
    }
}

TEST(Dc, XorAndNotTwiceRestoreThePicture) {
    for (RasterMode mode : {RasterMode::XorPen, RasterMode::Not}) {
        SCOPED_TRACE(int(mode));
        auto original = Numbered(20, 16);
        auto bmp = Numbered(20, 16);
        DC dc(*bmp);
        dc.SetRasterMode(mode);
        dc.SetBackgroundMode(BackgroundMode::Opaque);  // the gaps are drawn too
        dc.SetBackgroundColor(RGB(1, 2, 3));
        // With opaque gaps, xor combines either the pen or the background colour with a pixel. The
        // second pass restores the picture only if its dashes begin at the same places as in the
        // first.
        dc.SetPen({PenStyle::Dash, RGB(0x80, 0x40, 0xFF)});
        auto draw = [&] {
            dc.OutlineRect({2, 3, 18, 14});
            dc.MoveTo(0, 15);
            dc.LineTo(19, 0);
            dc.FillRect({5, 5, 9, 9}, RGB(0x33, 0x66, 0x99));
        };
        draw();
        // Without this check a drawing that did nothing would pass the comparison below.
        EXPECT_FALSE(SamePixels(*bmp, *original));
        draw();
        EXPECT_TRUE(SamePixels(*bmp, *original));
    }
}

TEST(Dc, DashPatternRunsAlongTheLineAndRestartsAtMoveTo) {
    const Color back = RGB(255, 0, 0);
    auto bmp = Filled(26, 3, kBlack);
    DC dc(*bmp);
    // The pattern is six pixels of pen and four of gap, ten in total. A line from 0 to 25 thus has
    // pen at 0 to 5, 10 to 15 and 20 to 24.
    dc.SetPen({PenStyle::Dash, kWhite});
    dc.SetBackgroundColor(back);

    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.MoveTo(0, 0);
    dc.LineTo(25, 0);
    // Two lines in a row continue the pattern; a MoveTo starts it again.
    dc.MoveTo(0, 1);
    dc.LineTo(4, 1);
    // The line before used four of the six dash pixels. This one draws the remaining two, the gap
    // at columns 6 to 9, and two pixels of the next dash.
    dc.LineTo(12, 1);
    dc.MoveTo(14, 1);
    dc.LineTo(17, 1);
    // This goes to where the pen already is, yet the pattern restarts. Columns 14 to 16 are
    // followed by a full dash at 17 to 22, nine pen pixels in a row; a continued pattern would
    // have put a gap at column 20.
    dc.MoveTo(17, 1);
    dc.LineTo(24, 1);
    dc.SetBackgroundMode(BackgroundMode::Opaque);
    dc.MoveTo(0, 2);
    dc.LineTo(25, 2);

    EXPECT_EQ(Map(*bmp, kWhite),
              "######....######....#####.\n"
              "######....##..#########...\n"
              "######....######....#####.\n");
    EXPECT_EQ(Map(*bmp, back),
              "..........................\n"
              "..........................\n"
              "......####......####......\n");
}

TEST(Dc, NullPenDrawsNothingButMoves) {
    auto bmp = Filled(4, 4, kBlack);
    DC dc(*bmp);
    dc.SetPen({PenStyle::Null, kWhite});
    dc.MoveTo(0, 0);
    dc.LineTo(3, 3);
    EXPECT_EQ(Map(*bmp, kWhite).find('#'), std::string::npos);
    // A null pen still advances the position, so a line drawn later with a visible pen starts in
    // the right place.
    EXPECT_EQ(dc.CurrentPosition(), (Point{3, 3}));
}

// Clipping must not move a line's pixels or its dashes: inside the clip box a clipped drawing equals an
// unclipped one, outside it nothing changes, also for lines that start far away.
TEST(Dc, ClippingKeepsLinePixelsAndDashesWhereTheyWere) {
    // Several lines start outside the clip box, some far outside the bitmap. Starting them afresh
    // at the clip edge would change both the rounding of the minor axis and the dash phase, which
    // count from the true start.
    const std::vector<std::pair<Point, Point>> lines = {
        {{0, 0}, {39, 29}},  {{39, 0}, {0, 29}},           {{5, 29}, {9, -3}},          {{-7, 12}, {50, 17}},
        {{33, 2}, {33, 28}}, {{-100000, 9}, {100000, 20}}, {{20, -90000}, {24, 90000}}, {{38, 21}, {1, 6}},
    };
    const Rect clip{7, 5, 31, 22};
    for (const auto& [from, to] : lines) {
        SCOPED_TRACE(testing::Message() << from.x << "," << from.y << " -> " << to.x << "," << to.y);
        auto whole = Filled(40, 30, kBlack);
        auto clipped = Filled(40, 30, kBlack);
        for (auto* bmp : {whole.get(), clipped.get()}) {
            DC dc(*bmp);
            if (bmp == clipped.get()) dc.SetClipBox(clip);
            dc.SetPen({PenStyle::Dash, kWhite});
            // The background mode stays as a new DC has it. The comparison holds whether or not
            // the gaps take this colour, because both drawings use the same setting.
            dc.SetBackgroundColor(RGB(0, 0, 200));
            dc.MoveTo(from.x, from.y);
            dc.LineTo(to.x, to.y);
        }
        // The unclipped drawing is the reference within columns 7 to 30 and rows 5 to 21;
        // elsewhere the pixel must still be black.
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(Pixel(*clipped, x, y), clip.Contains({x, y}) ? Pixel(*whole, x, y) : kBlack)
                    << x << "," << y;
    }
}

TEST(Dc, BitBltCopiesOnlyWhereDestinationAndSourceExist) {
    struct Case {
        const char* name;
        int dx, dy, w, h, sx, sy;
    } cases[] = {
        {"inside", 1, 1, 3, 2, 1, 0},
        {"past the right and bottom", 4, 3, 4, 3, 0, 0},
        {"past the left and top", -1, -2, 3, 3, 0, 0},
        {"source past its edges", 0, 0, 4, 4, 2, 1},
        {"source before its origin", 2, 2, 3, 3, -1, -1},
    };
    auto src = Numbered(4, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bmp = Filled(6, 5, kBlack);
        DC dc(*bmp);
        dc.BitBlt(c.dx, c.dy, c.w, c.h, *src, c.sx, c.sy);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Works back from a destination pixel to its source pixel. With dx = 2 and sx =
                // -1, column 2 would need source column -1 and stays black, while column 3
                // receives source column 0. Cutting off one side must not shift the rest.
                const int sx = x - c.dx + c.sx, sy = y - c.dy + c.sy;
                const bool copied = x >= c.dx && x < c.dx + c.w && y >= c.dy && y < c.dy + c.h && sx >= 0 &&
                                    sx < 4 && sy >= 0 && sy < 3;
                ASSERT_EQ(Pixel(*bmp, x, y), copied ? Pixel(*src, sx, sy) : kBlack) << x << "," << y;
            }
        }
    }
}

TEST(Dc, BitBltWithinOneBitmapHandlesOverlap) {
    struct Case {
        const char* name;
        // In the case "down", rows 0 to 4 go to rows 2 to 6, so a top-down copy would overwrite
        // row 2 before reading it for row 4. The case "right" stays on the same rows and raises
        // the same question for columns.
        int dx, dy, sx, sy;
    } cases[] = {{"down", 0, 2, 0, 0}, {"up", 0, 0, 0, 3}, {"right", 2, 1, 0, 1}, {"left", 0, 0, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bmp = Numbered(9, 8);
        auto expected = Numbered(9, 8);
        auto copy = Numbered(9, 8);
        // The expected picture is copied from a separate bitmap with the same contents, where
        // overlap cannot occur.
        DC(*expected).BitBlt(c.dx, c.dy, 6, 5, *copy, c.sx, c.sy);
        DC(*bmp).BitBlt(c.dx, c.dy, 6, 5, *bmp, c.sx, c.sy);
        EXPECT_TRUE(SamePixels(*bmp, *expected));
    }
}

TEST(Dc, BitBltInvertingOperations) {
    auto src = Numbered(3, 3);
    auto bmp = Filled(3, 3, RGB(0x0F, 0xF0, 0x55));
    DC dc(*bmp);
    dc.BitBlt(0, 0, 3, 3, *src, 0, 0, BlitOp::SourceInvert);
    const Color s = Pixel(*src, 2, 1);
    EXPECT_EQ(dc.GetPixel(2, 1), (s ^ RGB(0x0F, 0xF0, 0x55)));
    // SourceInvert is an xor, so repeating it with the same source brings the old pixels back.
    dc.BitBlt(0, 0, 3, 3, *src, 0, 0, BlitOp::SourceInvert);
    EXPECT_EQ(dc.GetPixel(2, 1), RGB(0x0F, 0xF0, 0x55));
    dc.SetClipBox({0, 0, 2, 3});
    // The destination starts at column 1 and the clip box ends before column 2, so only column 1
    // is inverted. The colour changes from 0F F0 55 to F0 0F AA, with no part played by the source
    // pixels.
    dc.BitBlt(1, 0, 5, 5, *src, 0, 0, BlitOp::DestInvert);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0x0F, 0xF0, 0x55));
    EXPECT_EQ(dc.GetPixel(1, 2), RGB(0xF0, 0x0F, 0xAA));
    EXPECT_EQ(dc.GetPixel(2, 2), RGB(0x0F, 0xF0, 0x55));
}

TEST(Dc, StretchBltClipsWithoutShiftingTheMapping) {
    auto src = Numbered(7, 5);
    auto whole = Filled(20, 16, kBlack);
    auto clipped = Filled(20, 16, kBlack);
    // The scale comes from the full 22 by 13 destination and the 6 by 5 source area. Deriving it
    // from the clipped part instead would select other source pixels, which the comparison with
    // this unclipped drawing would show.
    DC(*whole).StretchBlt(-3, 1, 22, 13, *src, 1, 0, 6, 5);
    DC dc(*clipped);
    const Rect clip{4, 3, 13, 11};
    dc.SetClipBox(clip);
    dc.StretchBlt(-3, 1, 22, 13, *src, 1, 0, 6, 5);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(Pixel(*clipped, x, y), clip.Contains({x, y}) ? Pixel(*whole, x, y) : kBlack)
                << x << "," << y;
}

TEST(Dc, PixelsOutsideTheBitmap) {
    auto bmp = Filled(2, 2, kBlack);
    DC dc(*bmp);
    dc.SetPixel(-1, 0, kWhite);
    dc.SetPixel(2, 1, kWhite);
    dc.SetPixel(1, 1, kWhite);
    EXPECT_EQ(Map(*bmp, kWhite), "..\n.#\n");
    // Reading outside the bitmap returns a marker value, whereas writing outside is silently
    // ignored, as the picture above shows.
    EXPECT_EQ(dc.GetPixel(2, 0), DC::kInvalidColor);
    EXPECT_EQ(dc.GetPixel(0, -1), DC::kInvalidColor);
}
