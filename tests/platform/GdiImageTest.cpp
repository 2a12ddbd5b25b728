/*
 * Checks that a bitmap can be seen as a QImage without copying its pixels, and that it can be
 * saved as a PNG which Qt reads back unchanged.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "GdiFixtures.h"
#include "platform/gdi/BitmapImage.h"
#include "support/TestSupport.h"

using namespace platform;
using gdifixtures::Numbered;
using gdifixtures::Pixel;

// Odd widths have padded rows: the image must use the bitmap's stride, not guess one.
TEST(GdiImage, WrapsTheBitmapsOwnPixels) {
    auto bmp = Numbered(5, 3);
    const QImage image = WrapAsImage(*bmp);
    EXPECT_EQ(image.format(), QImage::Format_BGR888);
    // The same address means shared memory, so the bitmap has to outlive the image.
    EXPECT_EQ(image.constBits(), bmp->Bits());
    EXPECT_EQ(image.bytesPerLine(), qsizetype(bmp->Stride()));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const Color c = Pixel(*bmp, x, y);
            EXPECT_EQ(image.pixel(x, y), qRgb(RedOf(c), GreenOf(c), BlueOf(c))) << x << "," << y;
        }
    // Drawing after wrapping shows through.
    DC(*bmp).SetPixel(4, 2, RGB(10, 20, 30));
    EXPECT_EQ(image.pixel(4, 2), qRgb(10, 20, 30));
}

TEST(GdiImage, SavePngWritesThePixelsAndReportsFailure) {
    testsupport::TempDir dir;
    auto bmp = Numbered(7, 4);
    const QString path = QString::fromStdString(dir.file("shot.png"));
    ASSERT_TRUE(SavePng(*bmp, path));
    // Reading the file back through Qt tests what reached the disk, not just the return value.
    const QImage read(path);
    ASSERT_EQ(read.size(), QSize(7, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x) {
            const Color c = Pixel(*bmp, x, y);
            EXPECT_EQ(read.pixel(x, y), qRgb(RedOf(c), GreenOf(c), BlueOf(c))) << x << "," << y;
        }
    // The folder "missing" was never created, so the file can't be opened and SavePng has to
    // return false.
    EXPECT_FALSE(SavePng(*bmp, QString::fromStdString(dir.file("missing/shot.png"))));
}
