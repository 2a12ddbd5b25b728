/*
 * Runs the three tone operations (brightness, contrast, channel subtraction) on small pictures
 * made in code and compares each pixel with values worked out by hand or by a plain formula. The
 * first test sends single pixels through Through to pin clamping, rounding and extreme arguments.
 * The second covers whole rows and their padding, and the last an image with no picture. Each
 * operation works in place, returns whether it ran and sets m_modified when it did.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "OpsTestPictures.h"
#include "core/ops/Tone.h"

using namespace opstest;

namespace {

// One pixel (b, g, r) through an operation.
Px Through(const std::function<bool(Image&)>& op, Px in) {
    // EXPECT is used here because ASSERT cannot stand in a function that returns a value.
    auto image = MakeFlat(1, 1, in);
    EXPECT_TRUE(op(*image));
    // Must be set even if no value changes, as with contrast 0.
    EXPECT_TRUE(image->m_modified);
    return At(*image, 0, 0);
}

}  // namespace

// Contrast c maps v to v * (100 + c) / 100 - c, so 100 stays fixed: at c = 100, 200 gives 300 and
// clamps to 255, while 40 gives -20 and clamps to 0. The INT_MAX and INT_MIN rows need arithmetic
// that does not wrap: 1 + INT_MAX is past the range of int. SubtractChannels takes red, green,
// blue, while Px lists blue, green, red.
TEST(Tone, ValuesAreShiftedAndClamped) {
    struct Case {
        const char* name;
        std::function<bool(Image&)> op;
        Px in, out;
    } cases[] = {
        {"brighten", [](Image& i) { return AddBrightness(i, 30); }, Px{250, 0, 100}, Px{255, 30, 130}},
        {"darken", [](Image& i) { return AddBrightness(i, -30); }, Px{20, 30, 255}, Px{0, 0, 225}},
        {"huge delta", [](Image& i) { return AddBrightness(i, INT_MAX); }, Px{0, 1, 2}, Grey(255)},
        {"huge negative delta", [](Image& i) { return AddBrightness(i, INT_MIN); }, Px{255, 254, 1}, Grey(0)},
        {"contrast 100", [](Image& i) { return AdjustContrast(i, 100); }, Px{100, 200, 40}, Px{100, 255, 0}},
        {"contrast 0", [](Image& i) { return AdjustContrast(i, 0); }, Px{0, 77, 255}, Px{0, 77, 255}},
        {"contrast -100", [](Image& i) { return AdjustContrast(i, -100); }, Px{0, 77, 255}, Grey(100)},
        // 77 * 150 / 100 = 115 (truncated), - 50; 255 * 150 / 100 - 50 = 332 clamps.
        {"contrast 50", [](Image& i) { return AdjustContrast(i, 50); }, Px{77, 255, 33}, Px{65, 255, 0}},
        // -25 * 77 / 100 truncates toward zero to -19; floor would give -20.
        {"contrast -125", [](Image& i) { return AdjustContrast(i, -125); }, Px{77, 0, 255}, Px{106, 125, 62}},
        {"channels", [](Image& i) { return SubtractChannels(i, 10, 0, -10); }, Px{100, 100, 100},
         Px{110, 100, 90}},
        {"channels clamp", [](Image& i) { return SubtractChannels(i, 10, 0, -10); }, Px{250, 7, 5},
         Px{255, 7, 0}},
        {"channels huge", [](Image& i) { return SubtractChannels(i, INT_MIN, INT_MAX, 0); }, Px{9, 9, 9},
         Px{9, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Through(c.op, c.in), c.out);
    }
}

TEST(Tone, EveryByteOfEveryRowIsTreatedAlikeAndPaddingIsLeftAlone) {
    auto clamp = [](int v) { return v < 0 ? 0 : v > 255 ? 255 : v; };
    struct Case {
        const char* name;
        std::function<bool(Image&)> op;
        std::function<int(int channel, int v)> expected;  // channel 0 blue, 1 green, 2 red
    } cases[] = {
        {"brightness", [](Image& i) { return AddBrightness(i, 45); },
         [&](int, int v) { return clamp(v + 45); }},
        {"contrast", [](Image& i) { return AdjustContrast(i, 70); },
         [&](int, int v) { return clamp(v * 170 / 100 - 70); }},
        {"channels", [](Image& i) { return SubtractChannels(i, 17, 200, -3); },
         [&](int ch, int v) {
             // The arguments 17, 200, -3 belong to red, green, blue, so channel 0 (blue) gains 3.
             return clamp(v - (ch == 0 ? -3 : ch == 1 ? 200 : 17));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of 37 pixels: 111 bytes, not a multiple of any vector width, and one byte of padding.
        auto image = MakePicture(37, 5, Noise);
        ASSERT_TRUE(c.op(*image));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 37; ++x) {
                // The operation overwrote the picture, so the input is computed again from Noise.
                const Px in = Noise(x, y), out = At(*image, x, y);
                ASSERT_EQ(out.b, c.expected(0, in.b)) << x << ", " << y;
                ASSERT_EQ(out.g, c.expected(1, in.g)) << x << ", " << y;
                ASSERT_EQ(out.r, c.expected(2, in.r)) << x << ", " << y;
            }
            // Byte 111 is the one after the last pixel of the row; an operation that ran over the
            // whole stride would change its 0xEE.
            EXPECT_EQ(image->m_pixels->bits[size_t(y) * image->m_pixels->stride + 111], 0xEE);
        }
    }
}

// A default Image must be refused without being marked as modified.
TEST(Tone, NothingHappensWithoutAPicture) {
    Image empty;
    EXPECT_FALSE(AddBrightness(empty, 30));
    EXPECT_FALSE(AdjustContrast(empty, 30));
    EXPECT_FALSE(SubtractChannels(empty, 1, 2, 3));
    EXPECT_FALSE(empty.m_modified);
}
