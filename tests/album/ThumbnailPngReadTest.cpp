#include "album/ThumbnailPngRead.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include "platform/gdi/Bitmap.h"

namespace {

std::string Png(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toStdString();
}

// Other programs write entries in whatever PNG form they like: each reads as the colours Qt reads.
TEST(ThumbnailPngRead, EveryFormOfPngReadsAsItsColours) {
    QImage source(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) source.setPixel(x, y, qRgb(30 * x, 50 * y, 200 - 20 * x));
    QImage translucent = source.convertToFormat(QImage::Format_ARGB32);
    translucent.setPixel(0, 0, qRgba(10, 20, 30, 0));
    const struct {
        const char* what;
        QImage image;
    } cases[] = {
        {"RGB", source.convertToFormat(QImage::Format_RGB888)},
        {"RGBA", translucent},
        {"palette", source.convertToFormat(QImage::Format_Indexed8)},
        {"grey", source.convertToFormat(QImage::Format_Grayscale8)},
        {"16-bit grey", source.convertToFormat(QImage::Format_Grayscale16)},
        {"16-bit RGBA", source.convertToFormat(QImage::Format_RGBA64)},
        {"one bit", source.convertToFormat(QImage::Format_Mono)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = Png(c.image);
        QImage expected;
        ASSERT_TRUE(expected.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG"));
        ThumbnailPng entry;
        ASSERT_TRUE(DecodeThumbnailPng(png, 64, entry));
        ASSERT_EQ(entry.Width(), 7);
        ASSERT_EQ(entry.Height(), 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                const QRgb want = expected.pixel(x, y);
                const uint8_t* got = entry.pixels->Row(y) + 3 * x;
                ASSERT_EQ(qRgb(got[2], got[1], got[0]), want & 0xffffffu | 0xff000000u) << x << "," << y;
            }
    }
}

TEST(ThumbnailPngRead, TextsLargeOrBrokenEntriesAndOtherBytes) {
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(Qt::green);
    image.setText("Thumb::URI", "file:///a%20b.jpg");
    image.setText("Thumb::MTime", "1700000000");
    const std::string png = Png(image);
    ThumbnailPng entry;
    ASSERT_TRUE(DecodeThumbnailPng(png, 40, entry));
    EXPECT_EQ(entry.Text("Thumb::URI"), "file:///a%20b.jpg");
    EXPECT_EQ(entry.Text("Thumb::MTime"), "1700000000");
    EXPECT_FALSE(DecodeThumbnailPng(png, 39, entry)) << "wider than allowed";
    EXPECT_FALSE(entry.pixels);
    EXPECT_FALSE(DecodeThumbnailPng(png.substr(0, png.size() / 2), 40, entry)) << "cut short";
    EXPECT_FALSE(DecodeThumbnailPng("not a picture", 40, entry));
}

}  // namespace
