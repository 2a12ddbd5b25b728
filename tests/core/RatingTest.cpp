#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include <QBuffer>
#include <QImage>

#include "CoreFixtures.h"
#include "core/meta/CameraData.h"
#include "core/meta/Rating.h"
#include "support/TestSupport.h"

namespace {

// The JPEG without its XMP APP1 markers: what a rating must leave exactly as it was.
std::string WithoutXmp(const std::string& jpeg) {
    std::string out = jpeg.substr(0, 2);
    size_t at = 2;
    while (at + 4 <= jpeg.size() && uint8_t(jpeg[at + 1]) >= 0xE0 && uint8_t(jpeg[at + 1]) <= 0xEF) {
        const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
        if (jpeg.compare(at + 4, 29, std::string("http://ns.adobe.com/xap/1.0/\0", 29)) != 0)
            out += jpeg.substr(at, length + 2);
        at += 2 + length;
    }
    return out + jpeg.substr(at);
}

// A PNG's IDAT chunks, its pixel data as stored.
std::string PixelChunks(const std::string& png) {
    std::string out;
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(uint8_t(png[at])) << 24 | size_t(uint8_t(png[at + 1])) << 16 |
                              size_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
        if (png.compare(at + 4, 4, "IDAT") == 0) out += png.substr(at + 8, length);
        at += 12 + length;
    }
    return out;
}

uint32_t ReadLittle32(const std::string& bytes, size_t at) {
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
           uint32_t(uint8_t(bytes[at + 3])) << 24;
}

int RatingOf(const std::string& path) {
    const auto data = ReadCameraData(path);
    return data ? data->rating : -1;
}

TEST(Rating, AJpegChangesOnlyItsXmpMarker) {
    testsupport::TempDir dir;
    const std::string path = dir.file("a.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(path, *fixtures::Smooth(48, 32)));
    std::string bytes = fixtures::WithMarker(testsupport::ReadFile(path), 0xE1, fixtures::ExifBlock(6));
    ASSERT_TRUE(testsupport::WriteFile(path, bytes));
    for (int stars : {3, 5, 0}) {
        ASSERT_EQ(rating::Write(path, stars), rating::Stored::InFile);
        const std::string rated = testsupport::ReadFile(path);
        EXPECT_EQ(WithoutXmp(rated), bytes) << "every byte but the XMP marker's";
        EXPECT_EQ(RatingOf(path), stars);
    }
    EXPECT_EQ(fixtures::MarkersOf(testsupport::ReadFile(path), 0xE1).size(), 2u) << "EXIF and one XMP";
    EXPECT_EQ(rating::Write(path, 6), rating::Stored::Failed);
}

TEST(Rating, APngKeepsItsPixelData) {
    testsupport::TempDir dir;
    const std::string path = dir.file("a.png");
    QImage picture(40, 30, QImage::Format_RGB888);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) picture.setPixel(x, y, qRgb(x * 6, y * 8, (x ^ y) * 4));
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    const std::string before = testsupport::ReadFile(path);
    ASSERT_EQ(rating::Write(path, 4), rating::Stored::InFile);
    EXPECT_EQ(PixelChunks(testsupport::ReadFile(path)), PixelChunks(before));
    EXPECT_EQ(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888), picture);
    EXPECT_EQ(RatingOf(path), 4);
}

// A 4 x 2 lossless WebP (a bare VP8L chunk, no VP8X): the rating adds the extended header and an XMP
// chunk, and the picture's own chunk stays byte for byte.
TEST(Rating, AWebPKeepsItsPictureChunk) {
    static const unsigned char kWebP[] = {
        0x52, 0x49, 0x46, 0x46, 0x44, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38, 0x4c, 0x37,
        0x00, 0x00, 0x00, 0x2f, 0x03, 0x40, 0x00, 0x00, 0x3f, 0x40, 0x10, 0x08, 0xd2, 0x0e, 0x83, 0xed, 0x2f,
        0xb3, 0x06, 0x99, 0xb4, 0x4d, 0xfe, 0xfa, 0xb7, 0x33, 0x6b, 0x23, 0x93, 0xb6, 0x69, 0x3d, 0xec, 0x9f,
        0x7f, 0x95, 0x9d, 0xff, 0xa0, 0x07, 0xe4, 0x08, 0x90, 0x76, 0xdb, 0x40, 0x20, 0x40, 0xc6, 0x66, 0x04,
        0x58, 0x31, 0x23, 0xa2, 0xff, 0x81, 0x0d, 0x00};
    const std::string original(reinterpret_cast<const char*>(kWebP), sizeof kWebP);
    // The chunks of a RIFF file by their four-letter names; a size field that runs past the end gives
    // an empty map.
    const auto chunks = [](const std::string& riff) {
        std::map<std::string, std::string> found;
        if (riff.size() < 12 || uint32_t(riff.size() - 8) != ReadLittle32(riff, 4)) return found;
        for (size_t at = 12; at + 8 <= riff.size();) {
            const size_t length = ReadLittle32(riff, at + 4);
            if (at + 8 + length > riff.size()) return std::map<std::string, std::string>{};
            found[riff.substr(at, 4)] = riff.substr(at + 8, length);
            at += 8 + length + (length & 1);
        }
        return found;
    };
    testsupport::TempDir dir;
    const std::string path = dir.file("a.webp");
    ASSERT_TRUE(testsupport::WriteFile(path, original));
    ASSERT_EQ(rating::Write(path, 2), rating::Stored::InFile);
    const auto after = chunks(testsupport::ReadFile(path));
    ASSERT_EQ(after.count("VP8L"), 1u);
    EXPECT_EQ(after.at("VP8L"), chunks(original).at("VP8L"));
    EXPECT_EQ(after.count("XMP "), 1u);
    EXPECT_EQ(RatingOf(path), 2);
}

TEST(Rating, ATiffKeepsItsPixels) {
    testsupport::TempDir dir;
    const std::string path = dir.file("a.tif");
    ASSERT_TRUE(fixtures::WriteTiff(path, *fixtures::Pattern(40, 30), 8));
    auto before = fixtures::RecordFor(path);
    ASSERT_TRUE(before->LoadPicture(65535, 65535));
    ASSERT_EQ(rating::Write(path, 3), rating::Stored::InFile);
    auto after = fixtures::RecordFor(path);
    ASSERT_TRUE(after->LoadPicture(65535, 65535));
    EXPECT_EQ(fixtures::MaxDifference(*after->m_pixels->bitmap, *before->m_pixels->bitmap), 0);
    EXPECT_EQ(RatingOf(path), 3);
}

// RAW files, files of other formats and files that cannot be written keep it beside them.
TEST(Rating, OthersGetASidecar) {
    testsupport::TempDir dir;
    const std::string raw = dir.file("IMG_1.CR2"), locked = dir.file("locked.jpg");
    ASSERT_TRUE(testsupport::WriteFile(raw, "a camera's own data"));
    ASSERT_TRUE(fixtures::WriteJpeg(locked, *fixtures::Smooth(16, 16)));
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);  // the read-only attribute, which root keeps too
    const std::string lockedBytes = testsupport::ReadFile(locked);
    EXPECT_EQ(rating::SidecarPath(raw), dir.file("IMG_1.xmp"));
    ASSERT_EQ(rating::Write(raw, 2), rating::Stored::InSidecar);
    ASSERT_EQ(rating::Write(locked, 5), rating::Stored::InSidecar);
    EXPECT_EQ(testsupport::ReadFile(raw), "a camera's own data");
    EXPECT_EQ(testsupport::ReadFile(locked), lockedBytes);
    EXPECT_EQ(RatingOf(raw), 2);
    EXPECT_EQ(RatingOf(locked), 5);
    ASSERT_EQ(rating::Write(raw, 1), rating::Stored::InSidecar);
    EXPECT_EQ(RatingOf(raw), 1) << "the sidecar is updated, not doubled";
    ::chmod(locked.c_str(), 0644);
}

// Once the file takes the rating again, the sidecar it had meanwhile must not give the old one back.
TEST(Rating, AnEarlierSidecarFollowsTheFile) {
    testsupport::TempDir dir;
    const std::string path = dir.file("a.jpg");
    ASSERT_TRUE(fixtures::WriteJpeg(path, *fixtures::Smooth(16, 16)));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(rating::Write(path, 4), rating::Stored::InSidecar);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(rating::Write(path, 2), rating::Stored::InFile);
    EXPECT_EQ(RatingOf(path), 2);
    EXPECT_EQ(rating::ReadSidecar(path), 2);
}

}  // namespace
