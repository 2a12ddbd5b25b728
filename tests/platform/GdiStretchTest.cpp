#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GdiFixtures.h"
#include "platform/gdi/StretchCopy.h"

using namespace platform;
using gdifixtures::Filled;
using gdifixtures::Numbered;
using gdifixtures::Pixel;

namespace {
// Numbered gives its pixels a blue of 99, so a copied pixel can never be mistaken for this colour.
const Color kUntouched = RGB(1, 1, 1);
}

// Destination column i takes source column sx + i * sw / dw; -1 marks a pixel left untouched.
TEST(GdiStretch, ColumnsFollowTheIntegerMapping) {
    struct Case {
        const char* name;
        int srcWidth, dstWidth;
        int dx, dw, sx, sw;
        std::vector<int> columns;
    } cases[] = {
        {"enlarge 2 to 5", 2, 5, 0, 5, 0, 2, {0, 0, 0, 1, 1}},
        {"reduce 5 to 2", 5, 2, 0, 2, 0, 5, {0, 2}},
        {"reduce 7 to 3", 7, 3, 0, 3, 0, 7, {0, 2, 4}},
        {"enlarge 3 to 7 from an offset", 5, 7, 0, 7, 2, 3, {2, 2, 2, 3, 3, 4, 4}},
        {"destination starts left of the bitmap", 4, 5, -3, 8, 0, 4, {1, 2, 2, 3, 3}},
        {"destination ends right of the bitmap", 4, 5, 2, 8, 0, 4, {-1, -1, 0, 0, 1}},
        {"source runs past its bitmap", 4, 5, 0, 4, 2, 4, {2, 3, -1, -1, -1}},
        {"source starts before its bitmap", 4, 5, 0, 5, -2, 5, {-1, -1, 0, 1, 2}},
    };
    // For the destination that starts at -3, column 0 is i = 3 and takes 3 * 4 / 8 = 1. The
    // mapping is thus worked out from the full rectangle, before the part outside the bitmap is
    // cut off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto src = Numbered(c.srcWidth, 1);
        auto dst = Filled(c.dstWidth, 1, kUntouched);
        StretchCopy(*dst, c.dx, 0, c.dw, 1, *src, c.sx, 0, c.sw, 1);
        for (int x = 0; x < c.dstWidth; ++x) {
            const Color want = c.columns[x] < 0 ? kUntouched : Pixel(*src, c.columns[x], 0);
            EXPECT_EQ(Pixel(*dst, x, 0), want) << "column " << x;
        }
    }
}

TEST(GdiStretch, RowsFollowTheSameMappingAsColumns) {
    auto src = Numbered(3, 3);
    auto dst = Filled(7, 7, kUntouched);
    StretchCopy(*dst, 0, 0, 7, 7, *src, 0, 0, 3, 3);
    const int map[7] = {0, 0, 0, 1, 1, 2, 2};
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_EQ(Pixel(*dst, x, y), Pixel(*src, map[x], map[y])) << x << "," << y;
}

// The histogram bars: 256 bins shown in 204 columns.
TEST(GdiStretch, ReducingByANonIntegerRatio) {
    auto src = Numbered(256, 2);
    auto dst = Filled(204, 1, kUntouched);
    StretchCopy(*dst, 0, 0, 204, 1, *src, 0, 0, 256, 2);
    const std::pair<int, int> columns[] = {{0, 0}, {1, 1}, {4, 5}, {5, 6}, {102, 128}, {202, 253}, {203, 254}};
    for (const auto& [x, from] : columns) EXPECT_EQ(Pixel(*dst, x, 0), Pixel(*src, from, 0)) << x;
}

TEST(GdiStretch, NothingForEmptySizesOrAClipOutsideTheBitmap) {
    auto src = Numbered(4, 4);
    auto dst = Filled(4, 4, kUntouched);
    // In turn: a destination of no width, a source of negative height, a clip starting just past
    // the last column, and a source rectangle beyond its bitmap. One check at the end covers all
    // four calls.
    StretchCopy(*dst, 0, 0, 0, 4, *src, 0, 0, 4, 4);
    StretchCopy(*dst, 0, 0, 4, 4, *src, 0, 0, 4, -1);
    StretchCopy(*dst, 0, 0, 4, 4, *src, 0, 0, 4, 4, Rect{4, 0, 9, 9});
    StretchCopy(*dst, 0, 0, 4, 4, *src, 9, 0, 4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(*dst, x, y), kUntouched);
}
