#include <gtest/gtest.h>

#include <exiv2/exiv2.hpp>

#include "CoreFixtures.h"
#include "core/meta/CameraData.h"
#include "support/TestSupport.h"

namespace {

// A JPEG whose camera data Exiv2 itself wrote, as a camera and a rating program would.
std::string PhotoWithData(testsupport::TempDir& dir) {
    const std::string path = dir.file("photo.jpg");
    EXPECT_TRUE(fixtures::WriteJpeg(path, *fixtures::Smooth(32, 24)));
    auto image = Exiv2::ImageFactory::open(path);
    Exiv2::ExifData exif;
    exif["Exif.Image.Make"] = "Canon";
    exif["Exif.Image.Model"] = "Canon EOS 5D";
    exif["Exif.Photo.LensModel"] = "EF 50mm";
    exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 14:03:22";
    exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::Rational(28, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(400);
    exif["Exif.Photo.FocalLength"] = Exiv2::Rational(50, 1);
    exif["Exif.Photo.Flash"] = uint16_t(0);
    exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 30/1";
    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
    exif["Exif.GPSInfo.GPSLongitude"] = "2/1 21/1 0/1";
    exif["Exif.GPSInfo.GPSLongitudeRef"] = "W";
    Exiv2::XmpData xmp;
    xmp["Xmp.xmp.Rating"] = "4";
    image->setExifData(exif);
    image->setXmpData(xmp);
    image->writeMetadata();
    return path;
}

TEST(CameraData, ReadsTheCamerasFieldsAndTheRating) {
    testsupport::TempDir dir;
    const auto data = ReadCameraData(PhotoWithData(dir));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Camera(), QStringLiteral("Canon EOS 5D")) << "the make is not said twice";
    EXPECT_EQ(data->lens, QStringLiteral("EF 50mm"));
    EXPECT_EQ(data->dateTaken, QStringLiteral("2024-05-17T14:03:22"));
    EXPECT_EQ(data->exposureTime, QStringLiteral("1/250 s"));
    EXPECT_DOUBLE_EQ(data->aperture, 2.8);
    EXPECT_EQ(data->iso, 400);
    EXPECT_DOUBLE_EQ(data->focalLength, 50);
    EXPECT_EQ(data->flash, QStringLiteral("No flash"));
    ASSERT_TRUE(data->hasPosition);
    EXPECT_NEAR(data->latitude, 48.858333, 1e-5);
    EXPECT_NEAR(data->longitude, -2.35, 1e-9);
    EXPECT_EQ(data->rating, 4);
}

// Nothing to read, or nothing readable: no data and no exception out of the reader.
TEST(CameraData, DamagedOrMissingDataIsNone) {
    testsupport::TempDir dir;
    const std::string plain = dir.file("plain.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(plain, *fixtures::Smooth(16, 16)));
    EXPECT_FALSE(ReadCameraData(plain));
    EXPECT_FALSE(ReadCameraData(dir.file("missing.jpg")));
    ASSERT_TRUE(testsupport::WriteFile(dir.file("text.jpg"), "not a picture"));
    EXPECT_FALSE(ReadCameraData(dir.file("text.jpg")));
    // An EXIF block whose IFD0 claims far more entries than it holds, and an XMP packet cut short.
    std::string bytes = testsupport::ReadFile(plain);
    bytes = fixtures::WithMarker(bytes, 0xE1, std::string("Exif\0\0II*\0\x08\0\0\0\xFF\xFF\x0F\x01", 18));
    bytes = fixtures::WithMarker(bytes, 0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta", 39));
    ASSERT_TRUE(testsupport::WriteFile(dir.file("damaged.jpg"), bytes));
    const auto damaged = ReadCameraData(dir.file("damaged.jpg"));
    if (damaged) EXPECT_EQ(damaged->rating, -1);
}

TEST(CameraData, ARealCameraFile) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << testsupport::kTestImagesAbsent;
    const auto data = ReadCameraData(dir + "/iptc.jpg");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Camera(), QStringLiteral("Nokia N70-1"));
    EXPECT_EQ(data->dateTaken, QStringLiteral("2006-07-08T21:14:45"));
    EXPECT_EQ(data->exposureTime, QStringLiteral("1/135 s"));
}

}  // namespace
