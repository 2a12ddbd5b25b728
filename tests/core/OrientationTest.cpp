#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cstring>

#include "CoreFixtures.h"
#include "core/meta/ExifBlock.h"
#include "support/TestSupport.h"

namespace {

using Colours = std::vector<std::vector<int>>;

const Colours kUpright = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}};

// Both loads of a record show the upright 64 × 32 quarters, whatever the file stores.
void ExpectUpright(Image& image, const char* what) {
    // An ASSERT in this helper ends the helper but not the calling test, so the caller goes on
    // after a failure.
    SCOPED_TRACE(what);
    ASSERT_TRUE(image.LoadThumbnail());
    // This reference is still used after LoadPicture, so a load has to refill the record's
    // PixelBuffer rather than swap in another one.
    const PixelBuffer& px = *image.m_pixels;
    EXPECT_EQ(px.sourceWidth, 64);
    EXPECT_EQ(px.sourceHeight, 32);
    ASSERT_TRUE(px.thumbBitmap);
    // The longer side is brought to 50 and the other follows: 32 * 50 / 64 = 25. A thumbnail left
    // unturned for values 5 to 8 would be 25 × 50.
    EXPECT_EQ(px.thumbWidth, 50);
    EXPECT_EQ(px.thumbHeight, 25);
    EXPECT_EQ(fixtures::QuarterColours(*px.thumbBitmap), kUpright);
    ASSERT_TRUE(image.LoadPicture(65535, 65535));
    ASSERT_EQ(px.width, 64);
    ASSERT_EQ(px.height, 32);
    EXPECT_EQ(fixtures::QuarterColours(*px.bitmap), kUpright);
    EXPECT_EQ(px.sourceWidth, 64);
    EXPECT_EQ(px.sourceHeight, 32);
    EXPECT_FALSE(image.m_modified) << "reading a file is not an edit";
}

class Orientation : public testing::TestWithParam<int> {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<platform::Bitmap> stored =
        fixtures::StoredForOrientation(*fixtures::Quarters(64, 32), GetParam());


    // The stored quarters as a JPEG with the orientation in its EXIF block, in both byte orders.
    std::string OrientedJpeg() {
        const std::string path = dir.file("a.jpg");
        EXPECT_TRUE(fixtures::WriteJpeg(path, *stored));
        const std::string exif = fixtures::ExifBlock(GetParam(), GetParam() % 2 == 0);
        EXPECT_TRUE(testsupport::WriteFile(path, fixtures::WithMarker(testsupport::ReadFile(path), 0xE1, exif)));
        return path;
    }
};

TEST_P(Orientation, JpegShowsUpright) {
    auto image = fixtures::RecordFor(OrientedJpeg());
    ExpectUpright(*image, "jpeg");
}

// Decoded for a view a quarter the picture's size, the copy stands upright with the picture's own
// size, and the record holds no reduced picture; a view as large as the picture takes it whole.
TEST_P(Orientation, JpegForAViewShowsUprightWithTheRealSize) {
    auto image = fixtures::RecordFor(OrientedJpeg());
    PixelBuffer shown;
    ASSERT_TRUE(image->LoadForView(65535, 65535, 16, 8, shown));
    EXPECT_EQ(shown.width, 64);
    EXPECT_EQ(shown.height, 32);
    ASSERT_TRUE(shown.bitmap);
    EXPECT_EQ(shown.bitmap->Width(), 16);
    EXPECT_EQ(shown.bitmap->Height(), 8);
    EXPECT_EQ(fixtures::QuarterColours(*shown.bitmap), kUpright);
    EXPECT_FALSE(image->m_loaded);
    EXPECT_FALSE(image->m_pixels->bitmap);
    EXPECT_EQ(image->m_pixels->sourceWidth, 64);

    PixelBuffer none;
    EXPECT_FALSE(image->LoadForView(65535, 65535, 64, 64, none));
    EXPECT_FALSE(none.bitmap);
    ASSERT_TRUE(image->m_loaded);
    EXPECT_EQ(image->m_pixels->width, 64);
    EXPECT_FALSE(image->m_reduced);
    EXPECT_EQ(fixtures::QuarterColours(*image->m_pixels->bitmap), kUpright);
}

TEST_P(Orientation, TiffShowsUpright) {
    const std::string path = dir.file("a.tif");
    ASSERT_TRUE(fixtures::WriteTiff(path, *stored, 5, 0, GetParam()));
    auto image = fixtures::RecordFor(path);
    ExpectUpright(*image, "tiff");
    // Lossless: every row in place, not just the quarters (blocks of 5 rows are read one by one).
    auto pattern = fixtures::Pattern(64, 32);
    ASSERT_TRUE(
        fixtures::WriteTiff(path, *fixtures::StoredForOrientation(*pattern, GetParam()), 5, 0, GetParam()));
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    EXPECT_EQ(fixtures::MaxDifference(*image->m_pixels->bitmap, *pattern), 0);
}

TEST_P(Orientation, OtherTypesShowUprightThroughTheLoader) {
    // A type the record classes do not know goes through the platform loader, which turns it too.
    const std::string path = dir.file("a.jpe");
    ASSERT_TRUE(fixtures::WriteJpeg(path, *stored));
    const std::string exif = fixtures::ExifBlock(GetParam());
    ASSERT_TRUE(testsupport::WriteFile(path, fixtures::WithMarker(testsupport::ReadFile(path), 0xE1, exif)));
    auto image = fixtures::RecordFor(path);
    // Without this check the test would still pass if .jpe gained a record class of its own, and
    // the loader path would go untested.
    ASSERT_STREQ(image->ClassName(), "Image");
    ExpectUpright(*image, "loader");
}

// Range leaves out its end, so this runs the values 1 to 8.
INSTANTIATE_TEST_SUITE_P(AllEight, Orientation, testing::Range(1, 9));

TEST(OrientationFile, CameraPhotoTaggedSixShowsAsQtShowsIt) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << testsupport::kTestImagesAbsent;
    const std::string path = dir + "/hopper_orientation_6.jpg";
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    const QImage shown = reader.read().convertToFormat(QImage::Format_BGR888);
    QImageReader plainReader(QString::fromStdString(path));
    plainReader.setAutoTransform(false);
    const QImage stored = plainReader.read().convertToFormat(QImage::Format_BGR888);
    const platform::Bitmap& b = *image->m_pixels->bitmap;
    ASSERT_EQ(QSize(b.Width(), b.Height()), shown.size());
    // Two decoders differ by a few levels; the stored (unturned) picture differs far more.
    auto meanDifference = [&](const QImage& q) {
        long sum = 0;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < 3 * q.width(); ++x)
                sum += std::abs(int(b.Row(y)[x]) - int(q.constScanLine(y)[x]));
        return double(sum) / (3.0 * q.width() * q.height());
    };
    EXPECT_LT(meanDifference(shown), 4.0);
    EXPECT_GT(meanDifference(stored), 20.0);
    EXPECT_EQ(image->m_pixels->metadata.orientation, 6);
}

// ---- The EXIF block reader

TEST(ExifBlock, ReadsOrientationInBothByteOrders) {
    for (bool big : {false, true}) {
        for (int o = 1; o <= 8; ++o) {
            const std::string b = fixtures::ExifBlock(o, big);
            EXPECT_EQ(exif::ReadOrientation(reinterpret_cast<const uint8_t*>(b.data()), b.size()), o)
                << o << big;
        }
    }
}

TEST(ExifBlock, DamagedOrMissingGivesNone) {
    const std::string good = fixtures::ExifBlock(6);
    std::string badOrder = good, badMagic = good, farIfd = good, outOfRange = fixtures::ExifBlock(9);
    // After the 6 bytes of the Exif prefix come the byte order (6 and 7), the magic number 42 (8
    // and 9) and the offset of the first IFD (from 10). Each damaged copy spoils one of them;
    // farIfd points past the end of the block.
    badOrder[6] = 'X';
    badMagic[8] = 41;
    farIfd[10] = char(0xF0);
    const std::string cases[] = {
        "",     "Exif",     std::string("Exif\0\0", 6), good.substr(0, 20), badOrder, badMagic,
        farIfd, outOfRange, fixtures::ExifBlock(0)};
    for (const std::string& c : cases)
        EXPECT_EQ(exif::ReadOrientation(reinterpret_cast<const uint8_t*>(c.data()), c.size()), 0) << c.size();
    // Every cut of a good block reads safely.
    for (size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(exif::ReadOrientation(reinterpret_cast<const uint8_t*>(good.data()), n), 0) << n;
}

TEST(ExifBlock, UprightSetsOneAndDropsTheThumbnail) {
    const std::string thumb = "\xFF\xD8 tiny thumbnail \xFF\xD9";
    for (bool big : {false, true}) {
        const QByteArray block = QByteArray::fromStdString(fixtures::ExifBlock(6, big, thumb));
        const QByteArray up = exif::Upright(block);
        EXPECT_EQ(exif::ReadOrientation(reinterpret_cast<const uint8_t*>(up.data()), size_t(up.size())), 1);
        EXPECT_EQ(up.size(), block.size() - qsizetype(thumb.size()));
        // Only the orientation's value and the IFD1 link change, nothing around them.
        const QByteArray plainUp = exif::Upright(QByteArray::fromStdString(fixtures::ExifBlock(6, big)));
        EXPECT_EQ(up.left(plainUp.size()), plainUp);
        EXPECT_EQ(plainUp, QByteArray::fromStdString(fixtures::ExifBlock(1, big)));
    }
    // The length is given because the literal holds zero bytes, where a plain C string would end.
    // A block that cannot be parsed comes back unchanged.
    const QByteArray broken("Exif\0\0XX", 8);
    EXPECT_EQ(exif::Upright(broken), broken);
}

}  // namespace
