/*
 * Checks the counts, mean and median that ComputeHistogram derives for red, green, blue and
 * luminance, using small pictures whose results can be worked out by hand. The median is the first
 * bin at which the running count exceeds N / 2, and luminance adds three separately truncated
 * terms. One large picture tests the range of the sums, and an empty record tests that a refusal
 * leaves the output alone.
 */
#include <gtest/gtest.h>

#include "OpsTestPictures.h"
#include "core/ops/Histogram.h"

using namespace opstest;

TEST(Histogram, PureRedPicture) {
    auto image = MakeFlat(7, 5, Px{0, 0, 255});
    Histogram h;
    ASSERT_TRUE(ComputeHistogram(*image, h));
    EXPECT_FLOAT_EQ(h.mean[kHistRed], 255.0f);
    EXPECT_EQ(h.median[kHistRed], 255);
    EXPECT_EQ(h.counts[kHistRed][255], 35);
    EXPECT_FLOAT_EQ(h.mean[kHistGreen], 0.0f);
    EXPECT_EQ(h.median[kHistGreen], 0);
    EXPECT_FLOAT_EQ(h.mean[kHistBlue], 0.0f);
    EXPECT_EQ(h.median[kHistBlue], 0);
    // Only the red term is non-zero: 76 * 255 / 255 = 76, for all 7 * 5 = 35 pixels.
    EXPECT_EQ(h.counts[kHistLuminance][76], 35);
    EXPECT_FLOAT_EQ(h.mean[kHistLuminance], 76.0f);
    EXPECT_EQ(h.median[kHistLuminance], 76);
}

TEST(Histogram, HalfBlackHalfWhiteMedianIsTheUpperBin) {
    // Bin 0 holds exactly N / 2, which does not exceed N / 2.
    auto image = MakePicture(4, 3, [](int x, int) { return x < 2 ? Grey(0) : Grey(255); });
    Histogram h;
    ASSERT_TRUE(ComputeHistogram(*image, h));
    for (int ch : {kHistRed, kHistGreen, kHistBlue}) {
        // Of 12 pixels 6 are black, and 6 is not more than 12 / 2, so the median moves on to the
        // next filled bin, 255.
        EXPECT_EQ(h.median[ch], 255) << ch;
        EXPECT_FLOAT_EQ(h.mean[ch], 127.5f) << ch;
    }
    EXPECT_EQ(h.median[kHistLuminance], 254);  // white is 150 + 76 + 28
    // The three weights add up to 254, so white lands one bin below the top and bin 255 stays
    // empty.
    EXPECT_EQ(h.counts[kHistLuminance][254], 6);
    EXPECT_EQ(h.counts[kHistLuminance][255], 0);
    EXPECT_FLOAT_EQ(h.mean[kHistLuminance], 127.0f);
}

TEST(Histogram, LuminanceTruncatesEachTermOnItsOwn) {
    // (b, g, r) = (200, 100, 50): 28*200/255 = 21, 150*100/255 = 58, 76*50/255 = 14 -> 93; the sum
    // truncated once would give 94.
    auto image = MakeFlat(1, 1, Px{200, 100, 50});
    Histogram h;
    ASSERT_TRUE(ComputeHistogram(*image, h));
    // With one pixel N / 2 is 0, so the median is simply the bin that pixel fell into.
    EXPECT_EQ(h.median[kHistLuminance], 93);
}

TEST(Histogram, MedianAndMeanOfAnUnevenSpread) {
    // Five pixels of blue 0, 0, 10, 10, 200: N / 2 = 2, the running count first exceeds it at 10.
    const int blues[] = {0, 0, 10, 10, 200};
    auto image = MakePicture(5, 1, [&](int x, int) { return Px{uint8_t(blues[x]), 0, 0}; });
    Histogram h;
    ASSERT_TRUE(ComputeHistogram(*image, h));
    // The running count is 2 after bin 0 and 4 after bin 10.
    EXPECT_EQ(h.median[kHistBlue], 10);
    // (0 + 0 + 10 + 10 + 200) / 5 = 44, far from the median because of the one bright pixel.
    EXPECT_FLOAT_EQ(h.mean[kHistBlue], 44.0f);
}

TEST(Histogram, LargeBrightPictureDoesNotOverflowTheMean) {
    // 9 million pixels in bin 255: 255 * N is beyond a signed 32-bit product.
    auto image = MakeFlat(3000, 3000, Grey(255));
    Histogram h;
    ASSERT_TRUE(ComputeHistogram(*image, h));
    EXPECT_EQ(h.counts[kHistGreen][255], 9000000);
    // The sum is 255 * 9000000 = 2295000000, above the signed limit of 2147483647; a wrapped sum
    // would make the mean negative.
    EXPECT_FLOAT_EQ(h.mean[kHistGreen], 255.0f);
    EXPECT_EQ(h.median[kHistGreen], 255);
}

TEST(Histogram, RefusesARecordWithoutPicture) {
    Image empty;
    Histogram h;
    // A marker value that must survive the refused call, showing that the histogram is not cleared
    // first.
    h.median[0] = 42;
    EXPECT_FALSE(ComputeHistogram(empty, h));
    EXPECT_EQ(h.median[0], 42);
}
