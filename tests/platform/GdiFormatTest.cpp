#include <gtest/gtest.h>

#include <QImage>

#include "GdiDrawingCases.h"
#include "GdiFixtures.h"
#include "platform/gdi/BitmapImage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"

using namespace platform;
using gdifixtures::Numbered;
using gdifixtures::Remade;

namespace {

// Colours equal pixel for pixel, and the 32-bit one's fourth bytes all 255.
::testing::AssertionResult HoldsTheSame(const Bitmap& bgr, const Bitmap& bgrx) {
    for (int y = 0; y < bgr.PixelHeight(); ++y)
        for (int x = 0; x < bgr.PixelWidth(); ++x) {
            const uint8_t* p = bgr.Row(y) + 3 * x;
            const uint8_t* q = bgrx.Row(y) + 4 * x;
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2] || q[3] != 255)
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y;
        }
    return ::testing::AssertionSuccess();
}

}  // namespace

// A window's 32-bit back buffer holds what the 24-bit one did, whatever is drawn, at either scale and
// from sources of either format; it stays opaque, so Qt shows it as it is.
TEST(GdiFormat, A32BitSurfaceHoldsTheColoursOfA24BitOne) {
    const auto numbered = Numbered(12, 9);
    const ImageList icons = gdifixtures::MaskedIcons();
    for (PixelFormat sourceFormat : {PixelFormat::Bgr24, PixelFormat::Bgrx32}) {
        const auto picture = Remade(*numbered, 1, sourceFormat);
        auto cases = gdifixtures::PointDrawings(*picture, icons);
        cases.push_back({"text, opaque and blended, clipped", [](DC& dc, const Bitmap&) {
                             dc.SetFont(Font(QString(), -11));
                             dc.TextOut(1, 1, QStringLiteral("Agile"));
                             dc.SetBackgroundMode(BackgroundMode::Transparent);
                             dc.SetTextColor(RGB(200, 40, 0));
                             dc.DrawText(QStringLiteral("IMG_0001.jpg"), {2, 6, 27, 19}, 0);
                         }});
        cases.push_back({"reduced and enlarged", [&picture](DC& dc, const Bitmap& same) {
                             dc.StretchBlt(0, 0, 7, 5, *picture, 0, 0, 12, 9);
                             dc.StretchBlt(8, 3, 19, 15, same, 1, 1, 10, 7);
                         }});
        for (int scale : {1, 2}) {
            const auto same = Remade(*numbered, scale, sourceFormat);
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << ", scale " << scale << ", source "
                                                << (sourceFormat == PixelFormat::Bgrx32 ? 32 : 24));
                const auto base = Numbered(30, 20);
                auto bgr = Remade(*base, scale), bgrx = Remade(*base, scale, PixelFormat::Bgrx32);
                {
                    DC dc(*bgr);
                    c.draw(dc, *same);
                }
                {
                    DC dc(*bgrx);
                    c.draw(dc, *same);
                    EXPECT_EQ(dc.GetPixel(7, 5), DC(*bgr).GetPixel(7, 5));
                }
                EXPECT_TRUE(HoldsTheSame(*bgr, *bgrx));
                // And the other way: what the 32-bit surface holds goes back into 24 bits unchanged.
                auto back = Bitmap::Create(30, 20, scale);
                DC(*back).BitBlt(0, 0, 30, 20, *bgrx, 0, 0);
                EXPECT_TRUE(HoldsTheSame(*back, *bgrx));
            }
        }
    }
}

TEST(GdiFormat, AFresh32BitBitmapIsOpaqueBlackAndQtReadsItsColours) {
    auto b = Bitmap::Create(5, 3, 2, PixelFormat::Bgrx32);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Stride(), 40u);
    EXPECT_EQ(b->ByteSize(), Bitmap::StrideFor(10, PixelFormat::Bgrx32) * 6);
    DC(*b).SetPixel(4, 2, RGB(10, 20, 30));
    const QImage image = WrapAsImage(static_cast<const Bitmap&>(*b));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(9, 5), qRgb(10, 20, 30));
    EXPECT_EQ(qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(5))[0]), 255);
    // A kept buffer is remade when the format asked for differs.
    std::unique_ptr<Bitmap> kept = Bitmap::Create(5, 3, 2);
    EXPECT_EQ(EnsureBitmap(kept, 5, 3, 2, PixelFormat::Bgrx32)->Format(), PixelFormat::Bgrx32);
}
