#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "OpsTestPictures.h"
#include "core/ops/ResizeBicubic.h"
#include "core/ops/ResizeFastLinear.h"

using namespace opstest;
using platform::ui::Buttons;
using platform::ui::Icon;

// Each case lists the source column of every destination column and the source row of every row.
TEST(ResizeFastLinear, SamplesTheNearestSourcePixel) {
    struct Case {
        int w, h;
        std::vector<int> columns, rows;
    } cases[] = {{6, 4, {0, 2, 4}, {0, 2}},
                 {3, 2, {0, 0, 0, 1, 1, 2, 2}, {0, 0, 0, 1, 1}},
                 {10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                 {5, 1, {0, 2}, {0, 0, 0, 0, 0, 0, 0, 0, 0}}};
    for (const Case& c : cases) {
        const int nw = int(c.columns.size()), nh = int(c.rows.size());
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << nw << "x" << nh);
        auto image = MakePicture(c.w, c.h, Unique);
        ASSERT_TRUE(ResizeFastLinear(*image, nw, nh));
        EXPECT_TRUE(image->m_modified);
        ASSERT_EQ(image->m_pixels->width, nw);
        ASSERT_EQ(image->m_pixels->height, nh);
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) ASSERT_EQ(At(*image, x, y), Unique(c.columns[x], c.rows[y])) << x << "," << y;
    }
}

TEST(ResizeFastLinear, ZeroSidesBecomeOnePixel) {
    // Both operations share one signature and must both raise a zero side to one pixel.
    for (auto resize : {ResizeFastLinear, ResizeBicubic}) {
        auto image = MakePicture(8, 6, Unique);
        ASSERT_TRUE(resize(*image, 0, 0));
        EXPECT_EQ(image->m_pixels->width, 1);
        EXPECT_EQ(image->m_pixels->height, 1);
    }
    auto image = MakePicture(8, 6, Unique);
    ASSERT_TRUE(ResizeFastLinear(*image, 0, 0));
    // The pixel value is checked for ResizeFastLinear alone: the only output index is 0, so it
    // samples the source corner.
    EXPECT_EQ(At(*image, 0, 0), Unique(0, 0));
}

TEST(ResizeFastLinear, ShowsTheSystemErrorWhenTheNewPictureCannotBeMade) {
    // The first two sizes are refused although their limit of 1 GiB leaves ample room. The third
    // is a valid size, but its 300 * 100 = 30000 bytes exceed the limit of 1000.
    struct Case {
        int nw, nh;
        size_t limit;
    } cases[] = {{65536, 10, size_t(1) << 30}, {-4, 10, size_t(1) << 30}, {100, 100, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nw << "x" << c.nh);
        RecordingUi ui;
        auto image = MakePicture(8, 6, Unique);
        const auto before = Snapshot(*image);
        // The limit starts after the picture and the snapshot exist, so it bears on the resize and
        // not on the preparation.
        AllocationLimit limit(c.limit);
        EXPECT_FALSE(ResizeFastLinear(*image, c.nw, c.nh));
        EXPECT_EQ(Snapshot(*image), before);
        EXPECT_FALSE(image->m_modified);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].caption, "Error");
        EXPECT_FALSE(ui.boxes()[0].text.isEmpty());
        EXPECT_EQ(ui.boxes()[0].icon, Icon::Information);
    }
}

TEST(ResizeBicubic, HalvingTapsAreTheQuadraticWeightsOverThreeNeighbours) {
    const auto taps = ResampleTaps(640, 320);
    ASSERT_EQ(taps.size(), 320u);
    for (size_t i = 0; i < taps.size(); ++i) {
        SCOPED_TRACE(i);
        // The middle weight is stored negated, so a pixel is (a * p0 - c * p1 + b * p2) / n. Here
        // 120 + 240 - 40 = 320 = n, which are the weights 0.375, 0.75 and -0.125 of a parabola
        // read half a pixel after its first point.
        EXPECT_EQ(taps[i].a, 120);
        EXPECT_EQ(taps[i].c, -240);
        EXPECT_EQ(taps[i].b, -40);
        // Output i starts at source 2i - 1, which would be -1 for the first, so that one is moved
        // to 0. The last, i = 319, reads 637 to 639 and just fits.
        EXPECT_EQ(taps[i].base, i == 0 ? 0 : int(2 * i - 1));
    }
}

TEST(ResizeBicubic, TapsStayInsideTheSourceAndAddUpToTheNewSize) {
    // Three taps need at least three source pixels, and a new size of 0 has no outputs. Both give
    // an empty table.
    EXPECT_TRUE(ResampleTaps(2, 10).empty());
    EXPECT_TRUE(ResampleTaps(10, 0).empty());
    struct Case {
        int from, to;
    } cases[] = {{3, 1},    {3, 100},  {4, 3},     {7, 2},         {640, 320}, {640, 480},    {1000, 7},
                 {100, 37}, {37, 100}, {65535, 1}, {65535, 65535}, {3, 65535}, {20000, 40000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        const auto taps = ResampleTaps(c.from, c.to);
        ASSERT_EQ(taps.size(), size_t(c.to));
        for (size_t i = 0; i < taps.size(); ++i) {
            const ResampleTap& t = taps[i];
            ASSERT_GE(t.base, 0) << i;
            // A tap reads base, base + 1 and base + 2, so the last of them is what must stay
            // inside. With a source of 3 the base can only be 0.
            ASSERT_LE(t.base + 2, c.from - 1) << i;
            // Each weight loses less than 1 to truncation.
            ASSERT_LE(std::abs(int64_t(t.a) - t.c + t.b - c.to), 3) << i;
        }
    }
}

TEST(ResizeBicubic, FirstOutputPixelOfAHalvingComesFromTheCornerThreeByThree) {
    // Columns 0-2 of rows 0-2 (the rest of the picture does not reach pixel (0, 0)).
    const int corner[3][3] = {{100, 200, 40}, {10, 250, 90}, {0, 60, 255}};
    // Blue and green are complements, so a mixed-up channel shows. Red is 7 in all nine pixels and
    // must stay 7, as 7 * 320 / 320 does in both passes.
    auto image = MakePicture(640, 480, [&](int x, int y) {
        return x < 3 && y < 3 ? Px{uint8_t(corner[y][x]), uint8_t(255 - corner[y][x]), 7} : Grey(0);
    });
    ASSERT_TRUE(ResizeBicubic(*image, 320, 240));
    EXPECT_TRUE(image->m_modified);
    ASSERT_EQ(image->m_pixels->width, 320);
    ASSERT_EQ(image->m_pixels->height, 240);
    // Blue rows: (120*100 + 240*200 - 40*40) / 320 = 182, (1200 + 60000 - 3600) / 320 = 180,
    // (0 + 14400 - 10200) / 320 = 13; then down the column (120*182 + 240*180 - 40*13) / 320 = 201.
    // Green, from 155 55 215 / 245 5 165 / 255 195 0: rows 72, 75, 241, then 53.
    EXPECT_EQ(At(*image, 0, 0), (Px{201, 53, 7}));
}

TEST(ResizeBicubic, FlatPictureStaysFlatWhenTheWeightsAddUpExactly) {
    auto image = MakeFlat(640, 480, Px{77, 0, 255});
    // The weights of both halvings add up to exactly the new size, so 77 * 320 / 320 is 77 again.
    // The channels at 0 and 255 would reveal a result that leaves the byte range.
    ASSERT_TRUE(ResizeBicubic(*image, 320, 240));
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(At(*image, x, y), (Px{77, 0, 255})) << x << ", " << y;
}

TEST(ResizeBicubic, WideOutputsKeepTheirWeights) {
    // Weights near 2n: a 16-bit table would wrap here and turn a flat row into noise.
    auto image = MakeFlat(30000, 1, Grey(200));
    ASSERT_TRUE(ResampleWidth(*image, 60000));
    ASSERT_EQ(image->m_pixels->width, 60000);
    // Weights that fall up to 3 short of 60000 give 200 * 59997 / 60000, which truncates to 199,
    // hence the tolerance of 1.
    for (int x = 0; x < 60000; ++x) ASSERT_NEAR(At(*image, x, 0).g, 200, 1) << x;
}

TEST(ResizeBicubic, SourcesNarrowerThanThreeTapsAreSampledNearestPixel) {
    // Blue varies along a narrow width, green along a narrow height; a wide axis is flat and is
    // resampled with weights that add up exactly (halvings to multiples of 8, or a single pixel). The
    // source column of each destination column along a narrow width, the source row of each row along
    // a narrow height; empty along a wide axis.
    struct Case {
        int w, h, nw, nh;
        std::vector<int> columns, rows;
    } cases[] = {{1, 1, 5, 4, {0, 0, 0, 0, 0}, {0, 0, 0, 0}},
                 {2, 2, 4, 4, {0, 0, 1, 1}, {0, 0, 1, 1}},
                 {2, 1, 7, 3, {0, 0, 0, 0, 1, 1, 1}, {0, 0, 0}},
                 {1, 5, 1, 1, {0}, {}},
                 {16, 1, 8, 3, {}, {0, 0, 0}},
                 {2, 16, 5, 8, {0, 0, 0, 1, 1}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.nw << "x" << c.nh);
        const bool narrowW = c.w < 3, narrowH = c.h < 3;
        ASSERT_EQ(c.columns.size(), narrowW ? size_t(c.nw) : 0u);
        ASSERT_EQ(c.rows.size(), narrowH ? size_t(c.nh) : 0u);
        auto image = MakePicture(c.w, c.h, [&](int x, int y) {
            return Px{uint8_t(narrowW ? 10 + x : 50), uint8_t(narrowH ? 20 + y : 60), 30};
        });
        ASSERT_TRUE(ResizeBicubic(*image, c.nw, c.nh));
        ASSERT_EQ(image->m_pixels->width, c.nw);
        ASSERT_EQ(image->m_pixels->height, c.nh);
        for (int y = 0; y < c.nh; ++y)
            for (int x = 0; x < c.nw; ++x) {
                const Px expected{uint8_t(narrowW ? 10 + c.columns[x] : 50),
                                  uint8_t(narrowH ? 20 + c.rows[y] : 60), 30};
                ASSERT_EQ(At(*image, x, y), expected) << x << ", " << y;
            }
    }
}

// A side no bitmap can hold says so as a failed allocation does; a pass asked for no pixels fails
// quietly.
TEST(ResizeBicubic, SizesAboveTheBitmapRangeFailWithTheMemoryMessage) {
    RecordingUi ui;
    auto image = MakePicture(8, 6, Unique);
    const auto before = Snapshot(*image);
    EXPECT_FALSE(ResizeBicubic(*image, 65536, 5));
    EXPECT_FALSE(ResizeBicubic(*image, 5, 65536));
    for (int size : {0, -1}) {
        EXPECT_FALSE(ResampleWidth(*image, size)) << size;
        EXPECT_FALSE(ResampleHeight(*image, size)) << size;
    }
    EXPECT_EQ(ui.boxes().size(), 2u);
    EXPECT_FALSE(ResampleWidth(*image, 65536));
    EXPECT_FALSE(ResampleHeight(*image, 65536));
    EXPECT_EQ(Snapshot(*image), before);
    EXPECT_FALSE(image->m_modified);
    ASSERT_EQ(ui.boxes().size(), 4u);
    for (const auto& box : ui.boxes()) EXPECT_EQ(box.text, "Not Enough Memory For This Operation");
    Image empty;
    EXPECT_FALSE(ResizeBicubic(empty, 4, 4));
    EXPECT_FALSE(ResizeFastLinear(empty, 4, 4));
}

TEST(ResizeBicubic, AFailedPassShowsOneMessageAndLeavesThePictureWhole) {
    // 8x6 -> 4x6 needs 72 bytes and 4x60 needs 720: a limit of 500 lets only the width pass through.
    struct Case {
        // The first case fails in the width pass, as 400 pixels a row over 6 rows take 7200 bytes.
        // The second fails in the height pass, after the width pass has succeeded.
        int nw, nh;
    } cases[] = {{400, 6}, {4, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nw << "x" << c.nh);
        RecordingUi ui;
        auto image = MakePicture(8, 6, Unique);
        const auto before = Snapshot(*image);
        AllocationLimit limit(500);
        EXPECT_FALSE(ResizeBicubic(*image, c.nw, c.nh));
        // In the second case a 4 x 6 intermediate was already made, so the original must survive
        // until both passes are done.
        EXPECT_EQ(image->m_pixels->width, 8);
        EXPECT_EQ(image->m_pixels->height, 6);
        EXPECT_EQ(Snapshot(*image), before);
        EXPECT_FALSE(image->m_modified);
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].text, "Not Enough Memory For This Operation");
        EXPECT_TRUE(ui.boxes()[0].caption.isEmpty());  // the program's name
        EXPECT_EQ(ui.boxes()[0].buttons, Buttons::Ok);
    }
}

TEST(ResizeBicubic, EachPassAloneChangesOnlyItsSide) {
    auto image = MakePicture(12, 9, Noise);
    ASSERT_TRUE(ResampleWidth(*image, 5));
    EXPECT_EQ(image->m_pixels->width, 5);
    EXPECT_EQ(image->m_pixels->height, 9);
    // Five pixels take 15 bytes, rounded up to a multiple of 4.
    EXPECT_EQ(image->m_pixels->stride, 16u);
    // The height pass works on the result of the width pass, so the width of 5 must carry over.
    ASSERT_TRUE(ResampleHeight(*image, 20));
    EXPECT_EQ(image->m_pixels->width, 5);
    EXPECT_EQ(image->m_pixels->height, 20);
}
