#include <gtest/gtest.h>

#include <QByteArray>
#include <QDateTime>

#include "AlbumTestSupport.h"
#include "album/PictureDates.h"
#include "core/Image.h"
#include "core/meta/CameraData.h"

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

// A JPEG head whose IFD0 holds DateTime and whose EXIF IFD holds DateTimeOriginal, each when given.
QByteArray JpegWithDates(const QByteArray& original, const QByteArray& dateTime) {
    QByteArray tiff;
    auto u16 = [&](uint16_t v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) tiff.append(char((v >> (8 * i)) & 0xFF)); };
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t count, uint32_t value) { u16(tag), u16(type), u32(count), u32(value); };
    const uint16_t ifd0Entries = dateTime.isEmpty() ? 1 : 2, exifEntries = original.isEmpty() ? 0 : 1;
    const uint32_t exifAt = 8 + 2 + 12u * ifd0Entries + 4, textAt = exifAt + 2 + 12u * exifEntries + 4;
    tiff.append("II", 2);
    u16(42), u32(8);
    u16(ifd0Entries);
    if (!dateTime.isEmpty()) entry(0x0132, 2, 20, textAt + (original.isEmpty() ? 0 : 20));
    entry(0x8769, 4, 1, exifAt), u32(0);
    u16(exifEntries);
    if (!original.isEmpty()) entry(0x9003, 2, 20, textAt);
    u32(0);
    if (!original.isEmpty()) tiff.append(original).append('\0');
    if (!dateTime.isEmpty()) tiff.append(dateTime).append('\0');
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    const int length = int(app1.size()) + 2;
    jpeg.append(char(length >> 8)).append(char(length & 0xFF)).append(app1);
    return jpeg.append("\xFF\xDA\x00\x02\xFF\xD9", 6);
}

class PictureDatesFileTest : public albumtest::DeviceRootTest {};

// The organizer's own reader of a JPEG and the camera data read with the thumbnail keep one rule, so a
// picture sorts by the same date before and after its thumbnail is made.
TEST_F(PictureDatesFileTest, BothReadersGiveOneDate) {
    const QDateTime original(QDate(2024, 5, 17), QTime(14, 3, 59)), written(QDate(2020, 1, 2), QTime(3, 4, 5));
    struct Case {
        const char* original;
        const char* dateTime;
        QDateTime expected;
    } cases[] = {
        {"2024:05:17 14:03:59", "2020:01:02 03:04:05", original},
        {"", "2020:01:02 03:04:05", written},  // no DateTimeOriginal: when the file was written
        {"0000:00:00 00:00:00", "2020:01:02 03:04:05", written},
        {"2024:05:17 14:03:59", "", original},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.original) + " / " + c.dateTime);
        MakeFile("D/d.jpg", JpegWithDates(c.original, c.dateTime).toStdString());
        auto record = Image::CreateForFile(QStringLiteral("d.jpg"), QStringLiteral("\\D"), QStringLiteral("jpg"));
        EXPECT_EQ(PictureDate(*record), c.expected) << "by the organizer's own reader";
        record->ReadCamera();
        ASSERT_TRUE(record->m_pixels->camera);
        EXPECT_EQ(PictureDate(*record), c.expected) << "by the camera data";
    }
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
