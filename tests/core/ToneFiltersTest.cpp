#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "OpsTestPictures.h"
#include "core/ops/Filters.h"

using namespace opstest;

namespace {

struct Filter {
    const char* name;
    bool (*run)(Image&);
};
const Filter kFilters[] = {{"Sharpen", Sharpen}, {"Blur", Blur}, {"Smooth", Smooth}};

// The centre pixel of a 3 x 3 picture after a filter; rows given top to bottom.
Px Centre(bool (*run)(Image&), const Px (&rows)[3][3]) {
    auto image = MakePicture(3, 3, [&](int x, int y) { return rows[y][x]; });
    EXPECT_TRUE(run(*image));
    return At(*image, 1, 1);
}

// Straightforward forms of the three filters for one channel value of one interior pixel, to check
// the row-at-a-time versions against on noise.
int Channel(const Px& p, int c) {
    return c == 0 ? p.b : c == 1 ? p.g : p.r;
}

Px NaiveBlur(const std::function<Px(int, int)>& at, int x, int y) {
    int s[3] = {};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            for (int c = 0; c < 3; ++c) s[c] += Channel(at(x + dx, y + dy), c);
    return {uint8_t(s[0] / 9), uint8_t(s[1] / 9), uint8_t(s[2] / 9)};
}

Px NaiveSharpen(const std::function<Px(int, int)>& at, int x, int y) {
    int v[3];
    for (int c = 0; c < 3; ++c) {
        const int mid = Channel(at(x, y), c);
        const int lap = 4 * mid - Channel(at(x, y - 1), c) - Channel(at(x, y + 1), c) -
                        Channel(at(x - 1, y), c) - Channel(at(x + 1, y), c);
        v[c] = mid + 3 * lap / 10;
    }
    const int over = std::max(0, std::max({v[0], v[1], v[2]}) - 255);
    const int under = std::max(0, -std::min({v[0], v[1], v[2]}));
    auto fix = [&](int c) { return uint8_t(std::clamp(v[c] + under - over, 0, 255)); };
    return {fix(0), fix(1), fix(2)};
}

Px NaiveSmooth(const std::function<Px(int, int)>& at, int x, int y) {
    const int origin[4][2] = {{x, y}, {x - 1, y}, {x, y - 1}, {x - 1, y - 1}};  // q0 ... q3, top-left corners
    int best = -1;
    Px result;
    for (const auto& o : origin) {
        int mean[3], spread = 0;
        for (int c = 0; c < 3; ++c) {
            int s = 0;
            for (int k = 0; k < 4; ++k) s += Channel(at(o[0] + k % 2, o[1] + k / 2), c);
            mean[c] = s / 4;
            for (int k = 0; k < 4; ++k)
                spread += std::abs(Channel(at(o[0] + k % 2, o[1] + k / 2), c) - mean[c]);
        }
        if (best < 0 || spread < best) {
            best = spread;
            result = {uint8_t(mean[0]), uint8_t(mean[1]), uint8_t(mean[2])};
        }
    }
    return result;
}

}  // namespace

TEST(Filters, FlatPictureStaysFlatInsideAndGetsABlackFrame) {
    for (const Filter& f : kFilters) {
        SCOPED_TRACE(f.name);
        const Px colour{40, 120, 250};
        auto image = MakeFlat(6, 5, colour);
        ASSERT_TRUE(f.run(*image));
        EXPECT_TRUE(image->m_modified);
        EXPECT_EQ(image->m_pixels->width, 6);
        EXPECT_EQ(image->m_pixels->height, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool frame = x == 0 || y == 0 || x == 5 || y == 4;
                EXPECT_EQ(At(*image, x, y), frame ? Grey(0) : colour) << x << ", " << y;
            }
    }
}

TEST(Filters, PicturesWithoutAnInteriorComeOutBlack) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {1, 9}, {9, 1}, {2, 7}, {7, 2}};
    for (const Filter& f : kFilters)
        for (const auto& s : sizes) {
            SCOPED_TRACE(testing::Message() << f.name << " " << s[0] << "x" << s[1]);
            auto image = MakeFlat(s[0], s[1], Grey(200));
            ASSERT_TRUE(f.run(*image));
            EXPECT_EQ(image->m_pixels->width, s[0]);
            EXPECT_EQ(image->m_pixels->height, s[1]);
            for (int y = 0; y < s[1]; ++y)
                for (int x = 0; x < s[0]; ++x) EXPECT_EQ(At(*image, x, y), Grey(0));
        }
}

TEST(Filters, InteriorOfNoiseMatchesThePixelByPixelDefinition) {
    struct Case {
        bool (*run)(Image&);
        Px (*naive)(const std::function<Px(int, int)>&, int, int);
    } cases[] = {{Blur, NaiveBlur}, {Sharpen, NaiveSharpen}, {Smooth, NaiveSmooth}};
    for (const Case& c : cases) {
        auto image = MakePicture(23, 17, Noise);
        ASSERT_TRUE(c.run(*image));
        for (int y = 1; y < 16; ++y)
            for (int x = 1; x < 22; ++x) ASSERT_EQ(At(*image, x, y), c.naive(Noise, x, y)) << x << ", " << y;
    }
}

TEST(Filters, BlurTruncatesTheNineValueMean) {
    const Px rows[3][3] = {
        {Grey(0), Grey(1), Grey(2)}, {Grey(3), Grey(4), Grey(5)}, {Grey(6), Grey(7), Grey(16)}};
    EXPECT_EQ(Centre(Blur, rows), Grey(4));  // 44 / 9
}

TEST(Filters, SharpenShiftsAPixelThatLeavesTheRangeAsAWhole) {
    // Blue: 200 among 116s gives 200 + 3 * 336 / 10 = 300; green 100 and red 50 are flat.
    const Px n{116, 100, 50}, m{200, 100, 50};
    const Px rows[3][3] = {{n, n, n}, {n, m, n}, {n, n, n}};
    EXPECT_EQ(Centre(Sharpen, rows), (Px{255, 55, 5}));

    // The same with green at 10: the shift of 45 would take it below 0, where the low 8 bits would
    // wrap to 221. It stops at 0 instead.
    const Px n2{116, 10, 50}, m2{200, 10, 50};
    const Px rows2[3][3] = {{n2, n2, n2}, {n2, m2, n2}, {n2, n2, n2}};
    EXPECT_EQ(Centre(Sharpen, rows2), (Px{255, 0, 5}));

    // Both sides at once: blue to 300 (over 45), red from 0 among 100s to 3 * -400 / 10 = -120
    // (under 120): everything moves up by 75 and the channels are clamped, blue from 375, red from -45.
    const Px n3{116, 100, 100}, m3{200, 100, 0};
    const Px rows3[3][3] = {{n3, n3, n3}, {n3, m3, n3}, {n3, n3, n3}};
    EXPECT_EQ(Centre(Sharpen, rows3), (Px{255, 175, 0}));
}

TEST(Filters, SharpenTruncatesTowardZero) {
    // 4 * 100 - 4 * 101 = -4; 3 * -4 / 10 = -1.2 truncates to -1 (flooring would give -2).
    const Px n = Grey(101);
    const Px rows[3][3] = {{n, n, n}, {n, Grey(100), n}, {n, n, n}};
    EXPECT_EQ(Centre(Sharpen, rows), Grey(99));
}

TEST(Filters, SmoothTakesTheQuietestQuadrantAndTheEarlierOneOnATie) {
    // q3 (top-left) is flat at 50, every other quadrant varies.
    const Px q3Flat[3][3] = {
        {Grey(50), Grey(50), Grey(200)}, {Grey(50), Grey(50), Grey(0)}, {Grey(100), Grey(0), Grey(250)}};
    EXPECT_EQ(Centre(Smooth, q3Flat), Grey(50));
    // q0 (means 102) and q1 (means 98) both have spread 24; q2 and q3 hold 0 and 255.
    const Px tie[3][3] = {
        {Grey(255), Grey(0), Grey(255)}, {Grey(96), Grey(100), Grey(104)}, {Grey(96), Grey(100), Grey(104)}};
    EXPECT_EQ(Centre(Smooth, tie), Grey(102));
    // All four quadrants flat: the centre's colour, which is q0's.
    const Px c{10, 20, 30};
    const Px flat[3][3] = {{c, c, c}, {c, c, c}, {c, c, c}};
    EXPECT_EQ(Centre(Smooth, flat), c);
}

TEST(Filters, FailWithoutAPictureOrWhenTheNewPictureCannotBeMade) {
    RecordingUi ui;
    for (const Filter& f : kFilters) {
        SCOPED_TRACE(f.name);
        Image empty;
        EXPECT_FALSE(f.run(empty));
        auto image = MakePicture(20, 20, Noise);
        const auto before = Snapshot(*image);
        AllocationLimit limit(100);
        EXPECT_FALSE(f.run(*image));
        EXPECT_EQ(Snapshot(*image), before);
        EXPECT_FALSE(image->m_modified);
    }
    EXPECT_TRUE(ui.boxes().empty());
}
