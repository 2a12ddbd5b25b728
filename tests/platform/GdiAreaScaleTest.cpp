#include <gtest/gtest.h>

#include <cstring>

#include "GdiFixtures.h"
#include "platform/gdi/AreaScale.h"
#include "platform/gdi/ScaledPictureCache.h"

using namespace platform;
using gdifixtures::Filled;
using gdifixtures::Numbered;
using gdifixtures::Pixel;

namespace {

// One row of grey levels.
std::unique_ptr<Bitmap> Greys(const std::vector<int>& levels) {
    auto bmp = Bitmap::Create(int(levels.size()), 1);
    for (size_t i = 0; i < levels.size(); ++i) std::memset(bmp->Row(0) + 3 * i, levels[i], 3);
    return bmp;
}

// Reads one byte of each pixel, which is enough because Greys sets its three channels alike.
std::vector<int> GreysOf(const Bitmap& bmp) {
    std::vector<int> v;
    for (int x = 0; x < bmp.Width(); ++x) v.push_back(bmp.Row(0)[3 * x]);
    return v;
}

TEST(AreaScale, EachPixelIsTheMeanOfTheAreaItCovers) {
    struct Case {
        const char* name;
        std::vector<int> from;
        int to;
        std::vector<int> want;
    } cases[] = {
        {"halving", {0, 255, 100, 200, 10, 10}, 3, {128, 150, 10}},
        {"thirds of unequal parts", {0, 90, 180}, 2, {30, 150}},  // (0 + 90 / 2) / 1.5, (90 / 2 + 180) / 1.5
        {"all to one", {10, 20, 30, 40}, 1, {25}},
        {"no reduction", {5, 6, 7}, 3, {5, 6, 7}},
        {"white stays white", std::vector<int>(7, 255), 3, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto out = AreaScaled(*Greys(c.from), c.to, 1);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->Width(), c.to);
        const std::vector<int> got = GreysOf(*out);
        // One level of slack lets either rounding pass: the first pair of "halving" has the mean
        // 127.5 against a wanted 128.
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1) << i;
    }
}

TEST(AreaScale, BothAxesAndChannelsApart) {
    // 4 × 4 of quarters: each 2 × 2 quarter becomes one pixel of its own colour.
    auto src = Bitmap::Create(4, 4);
    const Color colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(10, 20, 30)};
    DC dc(*src);
    // q % 2 is the column and q / 2 the row of a quarter, with right and bottom exclusive: q = 3
    // fills {2, 2, 4, 4}.
    for (int q = 0; q < 4; ++q)
        dc.FillRect({2 * (q % 2), 2 * (q / 2), 2 * (q % 2) + 2, 2 * (q / 2) + 2}, colours[q]);
    auto out = AreaScaled(*src, 2, 2);
    for (int q = 0; q < 4; ++q) EXPECT_EQ(Pixel(*out, q % 2, q / 2), colours[q]) << q;
    // A fine checker greys out instead of aliasing to one of its colours.
    auto checker = Bitmap::Create(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) std::memset(checker->Row(y) + 3 * x, (x + y) % 2 ? 255 : 0, 3);
    // Each target pixel covers about 4.9 by 9.1 source pixels, some 45 in all, so black and white
    // nearly balance. Cells cut at the borders keep the mean from being exactly 128, hence the
    // tolerance of 12.
    auto grey = AreaScaled(*checker, 13, 7);
    for (int y = 0; y < grey->Height(); ++y)
        for (int x = 0; x < grey->Width(); ++x) EXPECT_NEAR(grey->Row(y)[3 * x], 128, 12) << x << "," << y;
}

TEST(ScaledPictureCache, OneCopyPerPictureAndZoomFollowingEdits) {
    ScaledPictureCache cache;
    auto picture = Numbered(100, 60);
    EXPECT_EQ(cache.Scaled(*picture, 1.0f), nullptr) << "1:1 is drawn as it is";
    EXPECT_EQ(cache.Scaled(*picture, 2.0f), nullptr);
    const Bitmap* half = cache.Scaled(*picture, 0.5f);
    ASSERT_TRUE(half);
    EXPECT_EQ(half->Width(), 50);
    EXPECT_EQ(half->Height(), 30);
    // Kept as a number, since a later Scaled call may replace the bitmap that half points to.
    const uint64_t serial = half->Serial();
    EXPECT_EQ(cache.Scaled(*picture, 0.5f)->Serial(), serial) << "a repaint reuses the copy";
    EXPECT_NE(cache.Scaled(*picture, 0.25f)->Serial(), serial);
    // An edit in place (the same bitmap) and a new picture both give a fresh copy.
    const uint64_t before = cache.Scaled(*picture, 0.25f)->Serial();
    // The bitmap object stays the same, so the cache can't rely on its address alone to notice the
    // change. Filling the whole picture makes every averaged pixel exactly 7.
    DC(*picture).FillRect({0, 0, 100, 60}, RGB(7, 7, 7));
    const Bitmap* edited = cache.Scaled(*picture, 0.25f);
    EXPECT_NE(edited->Serial(), before);
    EXPECT_EQ(Pixel(*edited, 3, 3), RGB(7, 7, 7));
    // As large as the first picture, so size and zoom alone can't tell the two apart.
    auto other = Filled(100, 60, RGB(9, 9, 9));
    EXPECT_EQ(Pixel(*cache.Scaled(*other, 0.25f), 0, 0), RGB(9, 9, 9));
}

TEST(ScaledPictureCache, DrawKeepsThePlacementAndFiltersReductions) {
    ScaledPictureCache cache;
    // A hard black-white edge between columns 0-59 and 60-119.
    auto picture = Filled(120, 40, RGB(0, 0, 0));
    DC(*picture).FillRect({60, 0, 120, 40}, RGB(255, 255, 255));
    auto target = Filled(60, 30, RGB(1, 2, 3));
    DC dc(*target);
    // 120 x 40 at a third gives 40 x 13, so the target covers columns 10 to 49 and rows 5 to 17.
    cache.Draw(dc, 10, 5, 40, 13, *picture, 0, 0, 120, 40, 1.0f / 3.0f);
    // Only the destination rectangle is written, and the edge lands where nearest sampling puts it.
    EXPECT_EQ(Pixel(*target, 9, 5), RGB(1, 2, 3));
    EXPECT_EQ(Pixel(*target, 50, 5), RGB(1, 2, 3));
    EXPECT_EQ(Pixel(*target, 10, 4), RGB(1, 2, 3));
    EXPECT_EQ(Pixel(*target, 10, 5), RGB(0, 0, 0));
    // Source column 60 lands at 10 + 60 / 3 = 30. It is also the first of the three columns
    // averaged there, so the edge stays free of grey.
    EXPECT_EQ(Pixel(*target, 29, 10), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(*target, 30, 10), RGB(255, 255, 255));
    EXPECT_EQ(Pixel(*target, 49, 17), RGB(255, 255, 255));
    // Enlarged: exactly the nearest-pixel copy.
    auto small = Numbered(5, 4);
    auto a = Filled(20, 16, RGB(0, 0, 0)), b = Filled(20, 16, RGB(0, 0, 0));
    DC da(*a), db(*b);
    cache.Draw(da, 0, 0, 20, 16, *small, 0, 0, 5, 4, 4.0f);
    db.StretchBlt(0, 0, 20, 16, *small, 0, 0, 5, 4);
    EXPECT_EQ(std::memcmp(a->Bits(), b->Bits(), a->ByteSize()), 0);
}

}  // namespace

namespace {

TEST(ScaledPictureCache, DeferredCopyLetsTheFirstRepaintGoNearest) {
    ScaledPictureCache cache;
    int asked = 0;
    // The callback only counts. It makes no copy, so Scaled goes on returning null until
    // AllowMaking.
    cache.SetDeferred([&] { ++asked; });
    auto picture = Numbered(100, 60);
    EXPECT_EQ(cache.Scaled(*picture, 0.5f), nullptr);
    EXPECT_EQ(cache.Scaled(*picture, 0.5f), nullptr);
    EXPECT_EQ(asked, 1) << "one request per missing copy";
    cache.AllowMaking();
    ASSERT_TRUE(cache.Scaled(*picture, 0.5f));
    EXPECT_TRUE(cache.Scaled(*picture, 0.5f));
    // The next picture again shows nearest first and asks again.
    auto next = Numbered(100, 60);
    // This picture has the same size and pixels as the first, yet it misses: a copy belongs to its
    // bitmap, and the earlier permission does not carry over.
    EXPECT_EQ(cache.Scaled(*next, 0.5f), nullptr);
    EXPECT_EQ(asked, 2);
}

// A picture of at most the prompt size (a copy decoded for the view) is filtered in its first
// repaint; a larger one still waits for the next.
TEST(ScaledPictureCache, SmallPicturesAreFilteredAtOnce) {
    ScaledPictureCache cache;
    int asked = 0;
    cache.SetDeferred([&] { ++asked; }, 100 * 60);
    auto small = Numbered(100, 60), large = Numbered(101, 60);
    EXPECT_TRUE(cache.Scaled(*small, 0.5f));
    EXPECT_EQ(cache.Scaled(*large, 0.5f), nullptr);
    EXPECT_EQ(asked, 1);
}

}  // namespace
