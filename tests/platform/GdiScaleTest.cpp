#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "GdiDrawingCases.h"
#include "GdiFixtures.h"
#include "platform/gdi/BitmapImage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ImageList.h"
#include "platform/gdi/ScaledPictureCache.h"

using namespace platform;
using gdifixtures::Numbered;

namespace {

// The bitmap at scale 2, each pixel made a 2 x 2 block: what a surface of scale 2 must hold after any
// drawing that has nothing finer than a point.
std::unique_ptr<Bitmap> Doubled(const Bitmap& b) {
    return gdifixtures::Remade(b, 2);
}

bool SamePixels(const Bitmap& a, const Bitmap& b) {
    if (a.PixelWidth() != b.PixelWidth() || a.PixelHeight() != b.PixelHeight()) return false;
    for (int y = 0; y < a.PixelHeight(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), size_t(a.PixelWidth()) * 3) != 0) return false;
    return true;
}

}  // namespace

TEST(GdiScale, SizesScaleAndLimits) {
    auto b = Bitmap::Create(30, 20, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Width(), 30);
    EXPECT_EQ(b->PixelWidth(), 60);
    EXPECT_EQ(b->PixelHeight(), 40);
    EXPECT_EQ(b->ByteSize(), Bitmap::StrideFor(60) * 40);
    EXPECT_EQ(DC(*b).Width(), 30);
    const QImage image = WrapAsImage(*b);
    EXPECT_EQ(image.size(), QSize(60, 40));
    EXPECT_EQ(image.devicePixelRatio(), 2.0);
    // The pixel sides keep the 16-bit limit; a scale outside 1...4 is refused.
    EXPECT_NE(Bitmap::Create(32767, 1, 2), nullptr);
    EXPECT_EQ(Bitmap::Create(32768, 1, 2), nullptr);
    EXPECT_EQ(Bitmap::Create(10, 10, 0), nullptr);
    EXPECT_EQ(Bitmap::Create(10, 10, Bitmap::kMaxScale + 1), nullptr);
    // A kept buffer is reused only at its size and scale.
    std::unique_ptr<Bitmap> kept = Bitmap::Create(30, 20);
    const Bitmap* first = kept.get();
    EXPECT_EQ(EnsureBitmap(kept, 30, 20, 1), first);
    EXPECT_EQ(EnsureBitmap(kept, 30, 20, 2)->Scale(), 2);
}

// Everything but text and non-integer stretching lands on scale 2 as on scale 1 with each point
// doubled: placements, clipping, raster modes, dashes and sources of either scale.
TEST(GdiScale, DrawingAtScaleTwoIsScaleOneDoubled) {
    const auto source = Numbered(12, 9);
    const auto sourceDoubled = Doubled(*source);
    const ImageList icons = gdifixtures::MaskedIcons();
    const auto cases = gdifixtures::PointDrawings(*source, icons);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto one = Numbered(30, 20);
        auto two = Doubled(*one);
        {
            DC dc(*one);
            c.draw(dc, *source);
        }
        {
            DC dc(*two);
            c.draw(dc, *sourceDoubled);
            EXPECT_EQ(dc.GetPixel(7, 5), DC(*one).GetPixel(7, 5));
        }
        EXPECT_TRUE(SamePixels(*Doubled(*one), *two));
    }
}

// What scale 2 is for: text and reduced pictures get the pixels' own detail, not scale 1's doubled.
TEST(GdiScale, TextAndReducedPicturesUseEveryPixel) {
    auto one = Bitmap::Create(60, 16), two = Bitmap::Create(60, 16, 2);
    for (Bitmap* b : {one.get(), two.get()}) {
        DC dc(*b);
        dc.FillRect({0, 0, 60, 16}, RGB(255, 255, 255));
        dc.SetFont(Font(QString(), -11));
        dc.TextOut(2, 1, QStringLiteral("Agile"));
    }
    // The ink is where the layout puts it (a pixel of slack for hinting), and finer than doubled.
    auto inkBox = [](const Bitmap& b) {
        QRect box;
        const QImage image = WrapAsImage(b);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect a = inkBox(*one), b = inkBox(*two);
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NEAR(b.left(), 2 * a.left(), 2);
    EXPECT_NEAR(b.right(), 2 * a.right() + 1, 3);
    EXPECT_NEAR(b.top(), 2 * a.top(), 2);
    EXPECT_NEAR(b.bottom(), 2 * a.bottom() + 1, 3);
    EXPECT_FALSE(SamePixels(*Doubled(*one), *two));

    // One-pixel stripes at 50 %: a grey blur at scale 1, every stripe kept at scale 2.
    auto stripes = Bitmap::Create(40, 8);
    for (int x = 0; x < 40; ++x) DC(*stripes).FillRect({x, 0, x + 1, 8}, x % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0));
    ScaledPictureCache cache;
    auto shown = Bitmap::Create(20, 4, 2);
    DC dc(*shown);
    cache.Draw(dc, 0, 0, 20, 4, *stripes, 0, 0, 40, 8, 0.5f);
    for (int x = 0; x < 40; ++x) EXPECT_EQ(shown->Row(3)[3 * x], x % 2 ? 255 : 0) << x;
}
