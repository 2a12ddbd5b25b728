/*
 * Checks quarter turns, half turns, mirrors and cropping by following individual pixels from the
 * source to the result. The table kMappings pairs each turn or mirror with a formula for where a
 * source pixel must land, and one test runs the whole table over all sizes in kSizes. Further
 * tests cover a turn with literal positions, row padding, operations that cancel each other,
 * records without a picture and failed allocations. The crop tests compare the kept region with
 * the source shifted by the region's corner.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "OpsTestPictures.h"
#include "core/ops/Crop.h"
#include "core/ops/Flip.h"
#include "core/ops/Rotate.h"

using namespace opstest;

namespace {

struct Size {
    int w, h;
};
// Odd and even sides, single rows and columns, and a picture spanning several rotation tiles.
const Size kSizes[] = {{5, 2}, {1, 1}, {1, 7}, {6, 1}, {3, 3}, {4, 4}, {70, 130}};

// Where source pixel (x, y) of a w x h picture must end up, and the result size.
struct Mapping {
    const char* name;
    std::function<bool(Image&)> run;
    bool turns;  // result is h x w
    // Gives the destination of one source pixel through dx and dy. w and h are the source's sides,
    // also for the turns that swap them.
    std::function<void(int w, int h, int x, int y, int& dx, int& dy)> to;
};

// For a 5 x 2 source, pixel (4, 1) goes to (0, 4) clockwise, to (1, 0) counterclockwise and to (0,
// 0) by a half turn. A parameter without a name is one the formula does not need.
const Mapping kMappings[] = {
    {"RotateClockwise", RotateClockwise, true,
     [](int, int h, int x, int y, int& dx, int& dy) { dx = h - 1 - y, dy = x; }},
    {"RotateCounterClockwise", RotateCounterClockwise, true,
     [](int w, int, int x, int y, int& dx, int& dy) { dx = y, dy = w - 1 - x; }},
    {"Rotate180", Rotate180, false,
     [](int w, int h, int x, int y, int& dx, int& dy) { dx = w - 1 - x, dy = h - 1 - y; }},
    {"FlipHorizontal", FlipHorizontal, false,
     [](int w, int, int x, int y, int& dx, int& dy) { dx = w - 1 - x, dy = y; }},
    {"FlipVertical", FlipVertical, false,
     [](int, int h, int x, int y, int& dx, int& dy) { dx = x, dy = h - 1 - y; }},
};

}  // namespace

TEST(Geometry, EveryPixelLandsWhereTheTurnOrMirrorPutsIt) {
    for (const Mapping& m : kMappings) {
        for (const Size& s : kSizes) {
            SCOPED_TRACE(testing::Message() << m.name << " " << s.w << "x" << s.h);
            auto image = MakePicture(s.w, s.h, Unique);
            ASSERT_TRUE(m.run(*image));
            EXPECT_TRUE(image->m_modified);
            const PixelBuffer& pb = *image->m_pixels;
            const int rw = m.turns ? s.h : s.w, rh = m.turns ? s.w : s.h;
            ASSERT_EQ(pb.width, rw);
            ASSERT_EQ(pb.height, rh);
            // The stride must follow the new width: a 5 x 2 picture has 16 bytes a row, its
            // quarter turn 8.
            EXPECT_EQ(pb.stride, platform::Bitmap::StrideFor(size_t(rw)));
            // The loop runs over the source. Each mapping is one-to-one and the pixel count stays
            // the same, so every result pixel is checked too.
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    int dx = 0, dy = 0;
                    m.to(s.w, s.h, x, y, dx, dy);
                    ASSERT_EQ(At(*image, dx, dy), Unique(x, y)) << "source (" << x << ", " << y << ")";
                }
        }
    }
}

// States the positions as plain numbers, independent of the formulas in kMappings: the top left
// pixel moves to the top right, and the bottom right one to the bottom left.
TEST(Geometry, ClockwiseTurnOfFiveByTwo) {
    auto image = MakePicture(5, 2, Unique);
    ASSERT_TRUE(RotateClockwise(*image));
    EXPECT_EQ(image->m_pixels->width, 2);
    EXPECT_EQ(image->m_pixels->height, 5);
    EXPECT_EQ(image->m_pixels->stride, 8u);
    EXPECT_EQ(At(*image, 1, 0), Unique(0, 0));
    EXPECT_EQ(At(*image, 0, 4), Unique(4, 1));
}

TEST(Geometry, InPlaceOperationsLeaveRowPaddingAlone) {
    for (auto run : {Rotate180, FlipHorizontal, FlipVertical}) {
        auto image = MakePicture(5, 3, Unique);  // stride 16: one padding byte a row
        ASSERT_TRUE(run(*image));
        // The pixels fill bytes 0 to 14 of each row, so byte 15 is padding. Reversing a row over
        // its full stride would move this byte into the picture.
        for (int y = 0; y < 3; ++y) EXPECT_EQ(image->m_pixels->bits[size_t(y) * 16 + 15], 0xEE) << y;
    }
}

TEST(Geometry, TurnsAndMirrorsUndoThemselves) {
    // A quarter turn is undone by the opposite one, while the other three are their own inverse.
    const std::function<bool(Image&)> pairs[][2] = {{RotateClockwise, RotateCounterClockwise},
                                                    {Rotate180, Rotate180},
                                                    {FlipHorizontal, FlipHorizontal},
                                                    {FlipVertical, FlipVertical}};
    for (auto& pair : pairs) {
        auto image = MakePicture(7, 4, Noise);
        const auto before = PixelsOf(*image);
        ASSERT_TRUE(pair[0](*image));
        ASSERT_TRUE(pair[1](*image));
        // The sides differ, so a quarter turn passes through 4 x 7 and must restore the width as
        // well as the pixels.
        EXPECT_EQ(image->m_pixels->width, 7);
        EXPECT_EQ(PixelsOf(*image), before);
    }
}

TEST(Geometry, NothingHappensWithoutAPicture) {
    for (const Mapping& m : kMappings) {
        Image empty;
        EXPECT_FALSE(m.run(empty)) << m.name;
        EXPECT_FALSE(empty.m_modified);
    }
    // Crop takes a rectangle and so is not in kMappings. The loaded flag alone must not make it
    // touch pixels that are absent.
    Image empty;
    empty.m_loaded = true;  // inconsistent, but must not crash
    EXPECT_FALSE(Crop(empty, 0, 0, 1, 1));
}

TEST(Geometry, QuarterTurnFailsQuietlyWhenTheNewPictureCannotBeMade) {
    RecordingUi ui;
    auto image = MakePicture(40, 30, Unique);
    const auto before = Snapshot(*image);
    // The turned picture is 30 x 40 with 92 bytes a row, 3680 in all, well over the limit.
    AllocationLimit limit(1000);
    EXPECT_FALSE(RotateClockwise(*image));
    EXPECT_FALSE(RotateCounterClockwise(*image));
    EXPECT_EQ(Snapshot(*image), before);
    EXPECT_EQ(image->m_pixels->width, 40);
    EXPECT_FALSE(image->m_modified);
    // Unlike the resize operations, a quarter turn that runs out of memory shows no message; the
    // caller learns of it from the return value alone.
    EXPECT_TRUE(ui.boxes().empty());
}

TEST(Crop, ClampsTheRectangleToThePicture) {
    // Right and bottom are exclusive: (5, 3, 12, 9) keeps 12 - 5 = 7 columns and 9 - 3 = 6 rows.
    // In the INT_MIN to INT_MAX case right minus left does not fit an int, so the edges have to be
    // clamped before they are subtracted.
    struct Case {
        int l, t, r, b;
        int x0, y0, w, h;  // kept region, or w == 0 for a refusal
    } cases[] = {
        {-10, -10, 50, 40, 0, 0, 30, 20}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 30, 20},
        {5, 3, 12, 9, 5, 3, 7, 6},        {29, 19, 30, 20, 29, 19, 1, 1},
        {10, 5, 10, 15, 0, 0, 0, 0},   // zero width
        {12, 5, 10, 15, 0, 0, 0, 0},   // right before left
        {40, 0, 50, 20, 0, 0, 0, 0},   // entirely to the right
        {0, -20, 30, -5, 0, 0, 0, 0},  // entirely above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "Crop(" << c.l << ", " << c.t << ", " << c.r << ", " << c.b << ")");
        auto image = MakePicture(30, 20, Unique);
        const auto before = Snapshot(*image);
        const bool ok = Crop(*image, c.l, c.t, c.r, c.b);
        // A rectangle that is empty after clamping is refused, not turned into a picture without
        // pixels, and the record stays unmodified.
        if (c.w == 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(Snapshot(*image), before);
            EXPECT_FALSE(image->m_modified);
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_TRUE(image->m_modified);
        ASSERT_EQ(image->m_pixels->width, c.w);
        ASSERT_EQ(image->m_pixels->height, c.h);
        EXPECT_EQ(image->m_pixels->stride, platform::Bitmap::StrideFor(size_t(c.w)));
        // Result pixel (0, 0) must be the source pixel at the clamped corner, so negative edges
        // may not shift the content.
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) ASSERT_EQ(At(*image, x, y), Unique(c.x0 + x, c.y0 + y));
    }
}

TEST(Crop, RefusesARecordWhosePictureIsNotLoaded) {
    auto image = MakePicture(10, 10, Unique);
    // The pixels are still there and only the flag is cleared, so the refusal must come from the
    // flag.
    image->m_loaded = false;
    EXPECT_FALSE(Crop(*image, 0, 0, 5, 5));
    EXPECT_EQ(image->m_pixels->width, 10);
}
