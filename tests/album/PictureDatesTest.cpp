#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>

#include "album/PictureDates.h"
#include "core/Image.h"

namespace {

// A JPEG head with an APP1 whose EXIF IFD holds DateTimeOriginal `date` (little-endian TIFF). The
// entry's offset and count can be bent to point outside the block.
QByteArray JpegWithDate(const QByteArray& date, uint32_t dateOffset = 44, uint32_t count = 20) {
    QByteArray tiff;
    auto u16 = [&](uint16_t v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) tiff.append(char((v >> (8 * i)) & 0xFF)); };
    tiff.append("II", 2);
    u16(42);
    u32(8);
    // IFD0 at 8: one entry, the EXIF IFD pointer to 26.
    u16(1);
    u16(0x8769), u16(4), u32(1), u32(26);
    u32(0);
    // EXIF IFD at 26: DateTimeOriginal, ASCII, at dateOffset.
    u16(1);
    u16(0x9003), u16(2), u32(count), u32(dateOffset);
    u32(0);
    tiff.append(date).append('\0');
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    const int length = int(app1.size()) + 2;
    jpeg.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    return jpeg.append("\xFF\xDA\x00\x02", 4);
}

TEST(PictureDates, TheExifDateTakenOrNothing) {
    EXPECT_EQ(ExifDateOfJpeg(JpegWithDate("2024:05:17 14:03:59")),
              QDateTime(QDate(2024, 5, 17), QTime(14, 3, 59)));
    // A clock never set, a date past the block's end, a count that is no date, no JPEG at all.
    const QByteArray bad[] = {JpegWithDate("    :  :     :  :  "), JpegWithDate("2024:05:17 14:03:59", 60000),
                              JpegWithDate("2024:05:17 14:03:59", 44, 5), QByteArray("GIF89a"), QByteArray()};
    for (const QByteArray& head : bad) EXPECT_FALSE(ExifDateOfJpeg(head).isValid());
    // A block cut short where the date would be.
    const QByteArray whole = JpegWithDate("2024:05:17 14:03:59");
    EXPECT_FALSE(ExifDateOfJpeg(whole.left(whole.size() - 15)).isValid());
}

// The camera data read with the thumbnail gives the date for any format, the file unread.
TEST(PictureDates, TheCameraDataComesFirst) {
    auto record = Image::CreateForFile(QStringLiteral("gone.tif"), QStringLiteral("\\Nowhere"), QStringLiteral("tif"));
    EXPECT_FALSE(PictureDate(*record).isValid());
    auto camera = std::make_shared<CameraData>();
    camera->dateTaken = QStringLiteral("2019-08-01T07:30:00");
    record->m_pixels->camera = camera;
    EXPECT_EQ(PictureDate(*record), QDateTime(QDate(2019, 8, 1), QTime(7, 30, 0)));
}

}  // namespace
