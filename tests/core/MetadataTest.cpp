/*
 * Checks that EXIF data, ICC profiles and resolution survive loading, editing and saving, within
 * one format and between JPEG and TIFF. The JPEG tests start from MakeSource, which puts the
 * metadata into an encoded file, and then look at the raw markers of the saved file. The TIFF
 * checks write and read tags directly through libtiff, so they don't depend on the loader under
 * test. Data travels from the file into the record's metadata and from there into the next save.
 * When the pixels have been turned, the orientation must become 1 and the embedded thumbnail must
 * go.
 */
#include <gtest/gtest.h>
#include <tiffio.h>

#include "CoreFixtures.h"
#include "core/meta/ExifBlock.h"
#include "core/ops/Rotate.h"
#include "core/ops/Tone.h"
#include "support/TestSupport.h"

namespace {

// A made-up profile: the codecs carry it as bytes, whatever it says.
std::string Profile(size_t size) {
    std::string p(size, '\0');
    // The bytes run 3, 10, 17 and so on, wrapping at 256. Byte 219 is zero (219 × 7 + 3 = 1536),
    // so code that handled the profile as a C string would cut it there.
    for (size_t i = 0; i < size; ++i) p[i] = char(i * 7 + 3);
    return p;
}

// The APP2 data that carries `profile` whole: "ICC_PROFILE\0", sequence 1 of 1.
std::string IccMarker(const std::string& profile) {
    // The explicit length 14 covers 11 letters, the zero and the two counts; without it the string
    // would end at the zero.
    return std::string("ICC_PROFILE\0\x01\x01", 14) + profile;
}

int OrientationOf(const std::string& app1) {
    return exif::ReadOrientation(reinterpret_cast<const uint8_t*>(app1.data()), app1.size());
}

class JpegMetadata : public testing::Test {
protected:
    testsupport::TempDir dir;
    // A text that can be searched for in the saved EXIF to see whether the old thumbnail is still
    // there. The space after D8 also ends the hex escape, which would otherwise take in the "ca"
    // of "camera".
    const std::string thumbnail = "\xFF\xD8 camera thumbnail \xFF\xD9";
    const std::string profile = Profile(3000);

    // A camera-like file: EXIF (with a thumbnail) and an ICC profile before the JFIF header.
    std::string MakeSource(const std::string& name, int orientation) {
        const std::string path = dir.file(name);
        // The pixels are stored turned, so that applying the orientation gives the upright 64 × 32
        // picture whatever value is asked for.
        auto stored = fixtures::StoredForOrientation(*fixtures::Quarters(64, 32), orientation);
        EXPECT_TRUE(fixtures::WriteJpeg(path, *stored));
        std::string bytes = testsupport::ReadFile(path);
        bytes = fixtures::WithMarker(bytes, 0xE2, IccMarker(profile));
        bytes = fixtures::WithMarker(bytes, 0xE1, fixtures::ExifBlock(orientation, true, thumbnail));
        EXPECT_TRUE(testsupport::WriteFile(path, bytes));
        return path;
    }
};

TEST_F(JpegMetadata, UnturnedPictureKeepsExifAndProfileByteForByte) {
    const std::string path = MakeSource("a.jpg", 1);
    const std::string before = testsupport::ReadFile(path);
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    // The edit makes the save write changed pixels, so the equal markers below are not just those
    // of an untouched file.
    ASSERT_TRUE(AddBrightness(*image, 10));
    image->SetAuthor(QStringLiteral("Ann"));
    ASSERT_TRUE(image->SavePicture());
    const std::string after = testsupport::ReadFile(path);
    EXPECT_EQ(fixtures::MarkersOf(after, 0xE1), fixtures::MarkersOf(before, 0xE1));
    EXPECT_EQ(fixtures::MarkersOf(after, 0xE2), fixtures::MarkersOf(before, 0xE2));
    EXPECT_EQ(fixtures::App7Markers(after).size(), 2u) << "the program's own texts are still written";
}

TEST_F(JpegMetadata, TurnedPictureIsSavedUprightWithOrientationOne) {
    const std::string path = MakeSource("a.jpg", 6);
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    ASSERT_TRUE(AddBrightness(*image, 1));
    ASSERT_TRUE(image->SavePicture());
    const std::string after = testsupport::ReadFile(path);
    const auto app1 = fixtures::MarkersOf(after, 0xE1);
    ASSERT_EQ(app1.size(), 1u);
    // The load has already turned the pixels upright. If the tag stayed 6, a viewer would turn
    // them a second time.
    EXPECT_EQ(OrientationOf(app1[0]), 1);
    EXPECT_EQ(app1[0].find(thumbnail), std::string::npos) << "the old thumbnail shows the old turn";
    EXPECT_EQ(fixtures::MarkersOf(after, 0xE2), std::vector<std::string>{IccMarker(profile)});
    // Read back, it is the same upright picture, stored that way.
    auto again = fixtures::RecordFor(path);
    ASSERT_TRUE(again->LoadPicture(65535, 65535));
    EXPECT_EQ(again->m_pixels->metadata.orientation, 1);
    EXPECT_EQ(fixtures::QuarterColours(*again->m_pixels->bitmap),
              fixtures::QuarterColours(*fixtures::Quarters(64, 32)));
}

TEST_F(JpegMetadata, PictureTurnedByTheUserDropsTheStaleThumbnail) {
    const std::string path = MakeSource("a.jpg", 1);
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    // Here the tag was 1 from the start, so only the user's turn makes the thumbnail stale. The
    // turn goes into the pixels, and the tag must still be 1.
    ASSERT_TRUE(RotateClockwise(*image));
    ASSERT_TRUE(image->SavePicture());
    const auto app1 = fixtures::MarkersOf(testsupport::ReadFile(path), 0xE1);
    ASSERT_EQ(app1.size(), 1u);
    EXPECT_EQ(OrientationOf(app1[0]), 1);
    EXPECT_EQ(app1[0].find(thumbnail), std::string::npos);
}

TEST_F(JpegMetadata, LargeProfileSpansSeveralMarkers) {
    const std::string big = Profile(150000);
    testsupport::TempDir d;
    const std::string path = d.file("b.jpg");
    auto image = fixtures::RecordFor(path);
    fixtures::GivePicture(*image, fixtures::Smooth(16, 16));
    image->m_pixels->metadata.icc = QByteArray::fromStdString(big);
    ASSERT_TRUE(image->SavePicture());
    // A marker holds 65533 bytes, of which the ICC header takes 14, leaving 65519 for the profile.
    // 150000 bytes therefore need three: two full ones and 18962 bytes in the last.
    EXPECT_EQ(fixtures::MarkersOf(testsupport::ReadFile(path), 0xE2).size(), 3u);
    auto again = fixtures::RecordFor(path);
    ASSERT_TRUE(again->LoadPicture(65535, 65535));
    EXPECT_EQ(again->m_pixels->metadata.icc.toStdString(), big);
}

TEST_F(JpegMetadata, SavedAsTiffKeepsProfileAndResolution) {
    const std::string path = MakeSource("a.jpg", 8);
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    auto target = fixtures::RecordFor(dir.file("a.tif"));
    ASSERT_TRUE(Image::SaveAs(*image, *target));
    TIFF* tif = TIFFOpen(dir.file("a.tif").c_str(), "r");
    ASSERT_TRUE(tif);
    uint32_t w = 0, length = 0;
    void* data = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    // Orientation 8 swaps the sides, so the stored width was 32; 64 shows that the upright picture
    // was written.
    EXPECT_EQ(w, 64u);
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &data));
    // The data belongs to libtiff and goes away with TIFFClose, so it is copied into a string
    // while the file is open.
    EXPECT_EQ(std::string(static_cast<const char*>(data), length), profile);
    float x = 0;
    uint16_t unit = 0;
    // libjpeg's default JFIF header: 1 × 1 without a unit.
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x));
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(unit, RESUNIT_NONE);
    TIFFClose(tif);
}

TEST(TiffMetadata, ProfileAndResolutionSurviveASave) {
    testsupport::TempDir dir;
    const std::string path = dir.file("a.tif");
    const std::string profile = Profile(700);
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_TRUE(tif);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    // The two resolutions differ, so mixing them up would show, and centimetres are not TIFF's
    // default unit, so a lost unit would show too.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0f);
    TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_CENTIMETER));
    // One row of 4 pixels with 3 bytes each.
    std::vector<uint8_t> row(12, 90);
    for (uint32_t y = 0; y < 2; ++y) ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
    TIFFClose(tif);

    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    ASSERT_TRUE(image->SavePicture());
    tif = TIFFOpen(path.c_str(), "r");
    ASSERT_TRUE(tif);
    uint32_t length = 0;
    void* data = nullptr;
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_ICCPROFILE, &length, &data));
    EXPECT_EQ(std::string(static_cast<const char*>(data), length), profile);
    float x = 0, y = 0;
    uint16_t unit = 0;
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &x);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &y);
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    EXPECT_EQ(x, 300.0f);
    EXPECT_EQ(y, 150.0f);
    EXPECT_EQ(unit, RESUNIT_CENTIMETER);
    TIFFClose(tif);
    // And as a JPEG, the resolution becomes the JFIF density.
    auto jpeg = fixtures::RecordFor(dir.file("b.jpg"));
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    ASSERT_TRUE(Image::SaveAs(*image, *jpeg));
    auto back = fixtures::RecordFor(dir.file("b.jpg"));
    ASSERT_TRUE(back->LoadPicture(65535, 65535));
    const PictureMetadata& m = back->m_pixels->metadata;
    EXPECT_EQ(m.icc.toStdString(), profile);
    EXPECT_TRUE(m.hasResolution);
    // JFIF densities are 16-bit whole numbers, so 300 and 150 come back exactly.
    EXPECT_EQ(m.xResolution, 300.0f);
    EXPECT_EQ(m.yResolution, 150.0f);
    // This is the JFIF code for dots per centimetre. TIFF's RESUNIT_CENTIMETER is 3, so the unit
    // has to be translated between the formats.
    EXPECT_EQ(m.resolutionUnit, 2);
}

}  // namespace
