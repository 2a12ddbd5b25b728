/*
 * Takes pictures with known pixels from their histogram to the drawn bars. Compute gets counts,
 * mean and median per channel from ComputeHistogram, then turns the counts into bar heights
 * relative to the number of pixels. DrawBars paints one channel's heights into a bitmap, and
 * StretchBars narrows that bitmap into a target with the help of the same heights.
 */
#include "dialogs/HistogramBars.h"

#include <gtest/gtest.h>

#include <clocale>

#include "DialogPictures.h"

namespace {

using namespace dialogs;
using dlgtest::Bgr;

struct Shown {
    Histogram h;
    std::array<BarHeights, 4> heights;
};

Shown Compute(const Image& image) {
    Shown s;
    EXPECT_TRUE(ComputeHistogram(image, s.h));
    // The cast comes before the multiplication, so the product is formed in 64 bits.
    const int64_t n = int64_t(image.m_pixels->width) * image.m_pixels->height;
    for (size_t c = 0; c < 4; ++c) s.heights[c] = MakeBarHeights(s.h.counts[c], n);
    return s;
}

TEST(HistogramBarsTest, PureRed) {
    auto image = dlgtest::Flat(10, 10, {0, 0, 255});
    const Shown s = Compute(*image);
    EXPECT_EQ(MeanText(s.h.mean[kHistRed]), QStringLiteral("255.00"));
    EXPECT_EQ(MedianText(s.h.median[kHistRed]), QStringLiteral("255"));
    EXPECT_EQ(MeanText(s.h.mean[kHistGreen]), QStringLiteral("0.00"));
    // Luminance is a whole number for each pixel before it is averaged, so the mean of a flat
    // picture has no fraction.
    EXPECT_EQ(MeanText(s.h.mean[kHistLuminance]), QStringLiteral("76.00"));
    EXPECT_EQ(s.h.median[kHistLuminance], 76);
    // The heights in these tests agree with count * 100 / unit, where the unit is pixels / 50:
    // here the unit is 2, and 100 * 100 / 2 = 5000.
    EXPECT_EQ(s.heights[kHistRed][255], 5000);

    auto bars = platform::Bitmap::Create(kBarBins, kBarRows);
    DrawBars(*bars, s.heights[kHistRed], kHistRed);
    // Full height at bin 255 in full red, no black top; an empty bin is one black pixel at the bottom.
    EXPECT_EQ(dlgtest::PixelAt(*bars, 255, 0).r, 255);
    EXPECT_EQ(dlgtest::PixelAt(*bars, 255, 99).r, 255);
    // Row 0 is the top and row 99 the bottom, so row 98 of an empty bin already shows the
    // background.
    const Bgr bottom = dlgtest::PixelAt(*bars, 10, 99), above = dlgtest::PixelAt(*bars, 10, 98);
    EXPECT_EQ(bottom.r + bottom.g + bottom.b, 0);
    EXPECT_EQ(above.b, 255);
    EXPECT_EQ(above.g, 190);
    EXPECT_EQ(above.r, 170);

    // Narrowed to 204 columns, the last column still shows bin 255.
    EXPECT_EQ(ShownBin(s.heights[kHistRed], 203, 204), 255);
    auto target = platform::Bitmap::Create(240, 200);
    StretchBars(*target, 18, 90, 204, *bars, s.heights[kHistRed]);
    EXPECT_EQ(dlgtest::PixelAt(*target, 18 + 203, 90).r, 255);
    EXPECT_EQ(dlgtest::PixelAt(*target, 18 + 100, 90).b, 255);  // background above an empty bin
}

TEST(HistogramBarsTest, HalfBlackHalfWhite) {
    auto image = dlgtest::MakePicture(8, 4, [](int x, int) {
        return x < 4 ? Bgr{0, 0, 0} : Bgr{255, 255, 255};
    });
    const Shown s = Compute(*image);
    for (int c : {kHistRed, kHistGreen, kHistBlue}) {
        // 16 of the 32 pixels are 0 and 16 are 255; on such a tie the median is the upper value.
        EXPECT_EQ(s.h.median[size_t(c)], 255);
        EXPECT_EQ(MeanText(s.h.mean[size_t(c)]), QStringLiteral("127.50"));
    }
    // White has luminance 254, not 255, and the large picture below counts on the same value.
    EXPECT_EQ(s.h.median[kHistLuminance], 254);
}

// Fewer than 50 pixels: the unit is 1 instead of a division by zero.
TEST(HistogramBarsTest, SevenBySeven) {
    // Colours are given as blue, green, red, so the red count sits in bin 30.
    auto image = dlgtest::Flat(7, 7, {10, 20, 30});
    EXPECT_EQ(BarUnit(49), 1);
    const Shown s = Compute(*image);
    EXPECT_EQ(s.heights[kHistRed][30], 4900);
    EXPECT_EQ(s.heights[kHistRed][31], 0);
    EXPECT_EQ(BarUnit(0), 1);
}

// 254 x 9 000 000 is beyond 32 bits.
TEST(HistogramBarsTest, LargeWhitePicture) {
    auto image = dlgtest::Flat(3000, 3000, {255, 255, 255});
    const Shown s = Compute(*image);
    EXPECT_EQ(MeanText(s.h.mean[kHistLuminance]), QStringLiteral("254.00"));
    EXPECT_EQ(MeanText(s.h.mean[kHistBlue]), QStringLiteral("255.00"));
    EXPECT_EQ(s.h.median[kHistLuminance], 254);
    EXPECT_EQ(s.heights[kHistBlue][255], 5000);
    EXPECT_EQ(ShownBin(s.heights[kHistLuminance], 202, 204), 254);
}

TEST(HistogramBarsTest, MeanUsesAPointInEveryLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the buffer that old points
    // to.
    const std::string saved = old ? old : "C";
    // Both locales write a decimal comma. If neither is installed, the calls change nothing and
    // the checks run in the current locale.
    if (std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(MeanText(127.5f), QStringLiteral("127.50"));
    EXPECT_EQ(MeanText(76.004f), QStringLiteral("76.00"));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
