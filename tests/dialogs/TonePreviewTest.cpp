/*
 * Checks the small preview of a tone change and the change to the picture itself. PreviewSize
 * picks the dimensions and MakePreview stretches the picture to them. ComputeModifiedPreview reads
 * one preview and writes another, so each new setting can start from unchanged pixels, while
 * ApplyTone alters the picture in place and marks it modified.
 */
#include "dialogs/TonePreview.h"

#include <gtest/gtest.h>

#include "DialogPictures.h"

namespace {

using namespace dialogs;
using dlgtest::Bgr;

TEST(TonePreviewTest, LongerSideBecomesEighty) {
    struct Case {
        int w, h, pw, ph;
    } cases[] = {
        {1600, 1200, 80, 60}, {40, 20, 80, 40},  // enlarged
        {133, 100, 80, 60},   {266, 7, 80, 2},   // exactly 80 where single precision gives 79
        {299, 299, 80, 80},   {1200, 1600, 60, 80}, {65535, 1, 80, 1},  // never 0 pixels
        {1, 65535, 1, 80},    {1, 1, 80, 80},
    };
    // For 266 x 7 the short side is 7 * 80 / 266 = 2.1, so 2; for 65535 x 1 it would round down to
    // 0 and is raised to 1.
    for (const Case& c : cases) {
        int pw = 0, ph = 0;
        PreviewSize(c.w, c.h, pw, ph);
        EXPECT_EQ(pw, c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(ph, c.ph) << c.w << "x" << c.h;
    }
}

TEST(TonePreviewTest, PreviewIsTheStretchedPicture) {
    // Blue holds the column number, so a preview pixel tells which source column it came from.
    auto image = dlgtest::MakePicture(40, 20, [](int x, int) { return Bgr{uint8_t(x), 0, 0}; });
    auto preview = MakePreview(*image->m_pixels);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->Width(), 80);
    EXPECT_EQ(preview->Height(), 40);
    // Twice the size: preview column 79 comes from source column 79 * 40 / 80 = 39.
    EXPECT_EQ(dlgtest::PixelAt(*preview, 79, 39).b, 39);
    // A picture without pixels gives a null preview, so callers must test the result.
    Image empty;
    EXPECT_FALSE(MakePreview(*empty.m_pixels));
}

// The preview clamps once after brightness and shift, the picture after every step: they differ.
TEST(TonePreviewTest, FlatColourPreviewAndResult) {
    auto image = dlgtest::Flat(4, 3, {100, 150, 200});
    auto original = MakePreview(*image->m_pixels);
    auto modified = MakePreview(*image->m_pixels);
    ToneSettings s;
    s.brightness = 100;
    s.contrast = 20;
    // Shifts are subtracted: red = 100 takes 100 away from red, and blue = -50 adds 50 to blue.
    s.red = 100;
    s.blue = -50;
    ComputeModifiedPreview(*original, *modified, s);
    const Bgr p = dlgtest::PixelAt(*modified, 10, 10);
    // blue: 100 + 100 + 50 = 250 -> 250 * 120 / 100 - 20 = 280 -> 255
    // green: 250 -> 280 -> 255; red: 200 + 100 - 100 = 200 -> 220
    EXPECT_EQ(p.b, 255);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.r, 220);
    // The source preview must stay as it was, since the next setting is computed from it again.
    EXPECT_EQ(dlgtest::PixelAt(*original, 10, 10).r, 200);

    ASSERT_TRUE(ApplyTone(*image, s));
    const Bgr q = dlgtest::PixelAt(*image->m_pixels->bitmap, 2, 1);
    // brightness: 200, 250, 255 (clamped); contrast: 220, 280 -> 255, 286 -> 255; then shifts.
    EXPECT_EQ(q.b, 255);  // 220 + 50 = 270 -> 255
    EXPECT_EQ(q.g, 255);
    EXPECT_EQ(q.r, 155);  // 255 - 100
    EXPECT_TRUE(image->m_modified);
}

TEST(TonePreviewTest, RedAtTheTopAndNothingMoved) {
    auto image = dlgtest::MakePicture(3, 2, [](int x, int y) {
        return Bgr{uint8_t(x * 40), 7, uint8_t(y * 90)};
    });
    ToneSettings s;
    ASSERT_TRUE(ApplyTone(*image, s));  // all 0: pixels kept, picture marked modified
    EXPECT_EQ(dlgtest::PixelAt(*image->m_pixels->bitmap, 2, 1).b, 80);
    EXPECT_EQ(dlgtest::PixelAt(*image->m_pixels->bitmap, 2, 1).r, 90);
    EXPECT_TRUE(image->m_modified);
    // Subtracting -255 adds 255, so row 0 goes from 0 to 255 and row 1 from 90 to 345, clamped to
    // 255.
    s.red = -255;
    ASSERT_TRUE(ApplyTone(*image, s));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(dlgtest::PixelAt(*image->m_pixels->bitmap, x, y).r, 255);
    Image empty;
    EXPECT_FALSE(ApplyTone(empty, s));
}

}  // namespace
