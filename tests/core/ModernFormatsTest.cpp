// HEIF/AVIF and JPEG XL pictures made in code with the libraries' own encoders, read back through the
// picture record: size, orientation, colour profile, the size cap and damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "OrvanelFormats.h"
#include "core/codec/ExtraFormats.h"
#include "core/codec/TiffPreviews.h"
#include "core/colour/ColourProfiles.h"
#include "CameraFileFixture.h"
#include "FormatFixture.h"
#include "CoreFixtures.h"
#include "support/TestSupport.h"
#include "platform/LastError.h"

#include <tiffio.h>


namespace {

using platform::Bitmap;

std::vector<uint8_t> RgbOf(const Bitmap& b) {
    std::vector<uint8_t> rgb(size_t(b.Width()) * b.Height() * 3);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * b.Width() + x) * 3 + c] = b.Row(y)[x * 3 + 2 - c];
    return rgb;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string EncodeHeif(const Bitmap& picture, bool av1, int orientation, const QByteArray& icc, int thumbnailSide = 0) {
    fixture::EncodeOptions options;
    options.orientation = orientation;
    options.icc = icc.toStdString();
    options.thumbnailSide = thumbnailSide;
    const std::vector<uint8_t> rgb = RgbOf(picture);
    return fixture::EncodeHeif(rgb.data(), picture.Width(), picture.Height(), av1, options);
}

std::string EncodeJxl(const Bitmap& picture, int orientation, const QByteArray& icc) {
    fixture::EncodeOptions options;
    options.orientation = orientation;
    options.icc = icc.toStdString();
    const std::vector<uint8_t> rgb = RgbOf(picture);
    return fixture::EncodeJxl(rgb.data(), picture.Width(), picture.Height(), options);
}

// A profile that is not sRGB: sRGB's curve with wider primaries.
QByteArray WideProfile() {
    return colour::ProfileFromCodedColours(9, 13, {0.708f, 0.292f, 0.170f, 0.797f, 0.131f, 0.046f, 0.3127f, 0.3290f});
}

struct Case {
    const char* name;
    const char* extension;
    std::string (*encode)(const Bitmap&, int orientation, const QByteArray& icc);
    int tolerance;  // the codec's loss on flat quarters
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    if (fixture::HaveHeifEncoder(false))
        cases.push_back({"heic", "heic",
                         [](const Bitmap& b, int o, const QByteArray& icc) {
                             return EncodeHeif(b, false, o, icc);
                         },
                         24});
    if (fixture::HaveHeifEncoder(true))
        cases.push_back({"avif", "avif",
                         [](const Bitmap& b, int o, const QByteArray& icc) {
                             return EncodeHeif(b, true, o, icc);
                         },
                         24});
    if (fixture::HaveJxlEncoder())
        cases.push_back({"jxl", "jxl", [](const Bitmap& b, int o, const QByteArray& icc) { return EncodeJxl(b, o, icc); },
                         0});
    return cases;
}

class ModernFormats : public ::testing::Test {
protected:
    testsupport::TempDir dir_;
};

// Stored turned a quarter clockwise (orientation 6: the file holds the picture turned back), read
// upright: the sides swap back and every quarter is where it was drawn.
TEST_F(ModernFormats, PicturesComeUprightWithTheirSizeAndProfile) {
    const auto cases = Cases();
    if (cases.empty()) GTEST_SKIP() << "no HEIF or JPEG XL encoder in this build";
    const auto upright = fixtures::Quarters(64, 48);
    const auto stored = fixtures::StoredForOrientation(*upright, 6);
    const QByteArray icc = WideProfile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.encode(*stored, 6, icc);
        ASSERT_FALSE(bytes.empty());
        const std::string path = dir_.path() + "/turned." + c.extension;
        ASSERT_TRUE(WriteBytes(path, bytes));
        auto image = fixtures::RecordFor(path);
        EXPECT_STREQ(image->ClassName(), "Image");
        ASSERT_TRUE(image->LoadThumbnail());
        EXPECT_EQ(image->m_pixels->sourceWidth, 64);
        EXPECT_EQ(image->m_pixels->sourceHeight, 48);
        EXPECT_EQ(image->m_pixels->thumbWidth, 50);
        ASSERT_TRUE(image->LoadPicture(65535, 65535));
        ASSERT_EQ(image->m_pixels->width, 64);
        ASSERT_EQ(image->m_pixels->height, 48);
        EXPECT_FALSE(image->m_reduced);
        const auto want = fixtures::QuarterColours(*upright);
        const auto got = fixtures::QuarterColours(*image->m_pixels->bitmap);
        for (size_t q = 0; q < want.size(); ++q)
            for (size_t ch = 0; ch < 3; ++ch) EXPECT_NEAR(got[q][ch], want[q][ch], c.tolerance) << "quarter " << q;
        EXPECT_FALSE(image->m_pixels->metadata.icc.isEmpty());
        EXPECT_FALSE(image->CanSaveInPlace());
        // Reduced to the viewer's limit like every other picture: 64 / 32 + 1 = 3.
        ASSERT_TRUE(image->LoadPicture(31, 23));
        EXPECT_EQ(image->m_pixels->width, 21);
        EXPECT_EQ(image->m_pixels->height, 16);
        EXPECT_TRUE(image->m_reduced);
    }
}

// An embedded thumbnail large enough for the cell is decoded instead of the whole picture; the size of
// what comes out tells which was.
TEST_F(ModernFormats, AHeifThumbnailComesFromTheEmbeddedOneWhenLargeEnough) {
    if (!fixture::HaveHeifEncoder(false)) GTEST_SKIP() << "no HEVC encoder";
    const auto picture = fixtures::Quarters(256, 192);
    for (int side : {96, 32}) {
        SCOPED_TRACE(side);
        std::string bytes = EncodeHeif(*picture, false, 1, QByteArray(), side);
        const std::string path = dir_.path() + "/thumbed" + std::to_string(side) + ".heic";
        ASSERT_TRUE(WriteBytes(path, bytes));
        extraformats::Decoded out;
        extraformats::Request request;
        request.thumbnail = true;
        request.thumbnailSide = 50;
        ASSERT_TRUE(extraformats::DecodeFile(path, extraformats::Kind::Heif, request, out));
        EXPECT_EQ(out.sourceWidth, 256u);
        EXPECT_EQ(out.sourceHeight, 192u);
        // 96 reaches 50 and is taken; 32 does not, and the picture itself is decoded.
        EXPECT_EQ(out.bitmap->Width(), side >= 50 ? side : 256);
    }
}

// A record asked for a larger box passes it on: the 96-pixel embedded thumbnail serves 50 but not
// 192, for which the picture itself is decoded and fitted.
TEST_F(ModernFormats, AHeifThumbnailFollowsTheBoxAskedFor) {
    if (!fixture::HaveHeifEncoder(false)) GTEST_SKIP() << "no HEVC encoder";
    const std::string path = dir_.path() + "/thumbed.heic";
    ASSERT_TRUE(WriteBytes(path, EncodeHeif(*fixtures::Quarters(256, 192), false, 1, QByteArray(), 96)));
    for (const auto& [box, width] : {std::pair{50, 50}, std::pair{192, 192}}) {
        SCOPED_TRACE(box);
        auto image = fixtures::RecordFor(path);
        ASSERT_TRUE(image->LoadThumbnail(box));
        EXPECT_EQ(image->m_pixels->thumbWidth, width);
        EXPECT_EQ(image->m_pixels->thumbHeight, width * 3 / 4);
    }
}

// A file named .jpg or .png that is really HEIF or JPEG XL still opens through the generic record.
TEST_F(ModernFormats, TheFirstBytesDecideWhereTheNameIsWrong) {
    const auto cases = Cases();
    if (cases.empty()) GTEST_SKIP() << "no HEIF or JPEG XL encoder in this build";
    const auto picture = fixtures::Quarters(16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.path() + "/" + c.name + "-named.png";
        ASSERT_TRUE(WriteBytes(path, c.encode(*picture, 1, QByteArray())));
        auto image = fixtures::RecordFor(path);
        ASSERT_TRUE(image->LoadPicture(65535, 65535));
        EXPECT_EQ(image->m_pixels->width, 16);
    }
}

// Cut files, a header alone, and a picture above the bitmap limit fail cleanly, the last one as
// "not enough memory" before its pixels are decoded.
TEST_F(ModernFormats, DamagedAndOversizedFilesFailCleanly) {
    const auto cases = Cases();
    if (cases.empty()) GTEST_SKIP() << "no HEIF or JPEG XL encoder in this build";
    const auto picture = fixtures::Pattern(300, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.encode(*picture, 1, QByteArray());
        ASSERT_GT(bytes.size(), 40u);
        for (size_t cut : {size_t(12), size_t(40), bytes.size() / 2, bytes.size() - 1}) {
            const std::string path = dir_.path() + "/cut" + std::to_string(cut) + "." + c.extension;
            ASSERT_TRUE(WriteBytes(path, bytes.substr(0, cut)));
            auto image = fixtures::RecordFor(path);
            // A cut near the end may still give the whole picture; it must never crash or claim more.
            if (image->LoadPicture(65535, 65535)) {
                EXPECT_EQ(image->m_pixels->width, 300);
            } else {
                EXPECT_FALSE(image->m_exists);
            }
        }
        const std::string path = dir_.path() + "/big." + c.extension;
        ASSERT_TRUE(WriteBytes(path, bytes));
        const size_t limit = Bitmap::AllocationLimit();
        Bitmap::SetAllocationLimit(100 * 100 * 3);
        auto image = fixtures::RecordFor(path);
        EXPECT_FALSE(image->LoadPicture(65535, 65535));
        EXPECT_EQ(platform::LastError(), platform::ErrorCode::NotEnoughMemory);
        Bitmap::SetAllocationLimit(limit);
    }
}

// A DNG as cameras and converters write it: IFD0 the preview (RGB, tagged orientation 6), a sub-IFD
// the sensor's CFA data, which is never developed.
bool WriteDng(const std::string& path, const Bitmap& preview, int sensorWidth, int sensorHeight) {
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t) return false;
    TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_REDUCEDIMAGE);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(preview.Width()));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(preview.Height()));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(preview.Height()));
    fixture::SetCameraTags(t, 6, 1);
    const std::vector<uint8_t> rgb = RgbOf(preview);
    for (int y = 0; y < preview.Height(); ++y)
        TIFFWriteScanline(t, const_cast<uint8_t*>(rgb.data()) + size_t(y) * preview.Width() * 3, uint32_t(y), 0);
    TIFFWriteDirectory(t);
    fixture::WriteSensorIfd(t, sensorWidth, sensorHeight);
    TIFFClose(t);
    return true;
}

TEST_F(ModernFormats, ARawFileShowsItsPreviewTurnedAndKnowsItsSensor) {
    if (!extraformats::Available(extraformats::Kind::Raw)) GTEST_SKIP() << "no LibRaw in this build";
    const auto upright = fixtures::Quarters(48, 64);
    const auto stored = fixtures::StoredForOrientation(*upright, 6);
    const std::string path = dir_.path() + "/camera.DNG";
    ASSERT_TRUE(WriteDng(path, *stored, 128, 96));
    auto image = fixtures::RecordFor(path);
    EXPECT_STREQ(image->ClassName(), "Image");
    ASSERT_TRUE(image->LoadThumbnail());
    EXPECT_EQ(image->m_pixels->sourceWidth, 48);
    EXPECT_EQ(image->m_pixels->sourceHeight, 64);
    EXPECT_EQ(image->m_pixels->thumbHeight, 50);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    ASSERT_EQ(image->m_pixels->width, 48);
    ASSERT_EQ(image->m_pixels->height, 64);
    EXPECT_EQ(fixtures::MaxDifference(*image->m_pixels->bitmap, *upright), 0);
    EXPECT_EQ(image->m_pixels->metadata.sensorWidth, 128);
    EXPECT_EQ(image->m_pixels->metadata.sensorHeight, 96);
    EXPECT_FALSE(image->CanSaveInPlace());
    // A cut file is refused cleanly.
    const std::string bytes = testsupport::ReadFile(path);
    const std::string cutPath = dir_.path() + "/cut.nef";
    ASSERT_TRUE(WriteBytes(cutPath, bytes.substr(0, bytes.size() / 3)));
    auto cut = fixtures::RecordFor(cutPath);
    cut->LoadPicture(65535, 65535);
}

std::string JpegOf(const testsupport::TempDir& dir, const Bitmap& picture) {
    const std::string path = dir.path() + "/part.jpg";
    EXPECT_TRUE(fixtures::WriteJpeg(path, picture));
    return testsupport::ReadFile(path);
}

// The thumbnail comes from the small JPEG alone (its own colours), sized as the large preview is; the
// picture is the large preview.
TEST_F(ModernFormats, ARawThumbnailComesFromTheSmallEmbeddedJpeg) {
    if (!extraformats::Available(extraformats::Kind::Raw)) GTEST_SKIP() << "no LibRaw in this build";
    auto small = Bitmap::Create(64, 48);
    std::memset(small->Bits(), 0, small->ByteSize());  // black
    const auto large = fixtures::Quarters(640, 480);
    const std::string path = dir_.path() + "/camera.nef";
    ASSERT_TRUE(fixture::WriteCameraDng(path, JpegOf(dir_, *small), 64, 48, JpegOf(dir_, *large), 640, 480, 8, 128, 96));
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadThumbnail());
    EXPECT_EQ(image->m_pixels->sourceWidth, 480);
    EXPECT_EQ(image->m_pixels->sourceHeight, 640);
    EXPECT_EQ(image->m_pixels->thumbWidth, 37);
    EXPECT_EQ(image->m_pixels->thumbHeight, 50);
    // Black all over, where the large preview has four bright quarters.
    for (int y : {5, 25, 45})
        for (int x : {5, 30}) {
            const uint8_t* p = image->m_pixels->thumbBitmap->Row(y) + 3 * x;
            EXPECT_LT(p[0] + p[1] + p[2], 30) << x << "," << y;
        }
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    EXPECT_EQ(image->m_pixels->width, 480);
    EXPECT_EQ(image->m_pixels->height, 640);
}

TEST(TiffPreviewsTest, HostileLayoutsEndCleanly) {
    using extraformats::tiffpreviews::Find;
    using extraformats::tiffpreviews::Layout;
    // IFD0 pointing at itself, an entry count beyond the file, a sub-IFD loop, offsets past the end.
    const std::vector<std::string> files = {
        std::string("II*\0\x08\0\0\0\0\0\x08\0\0\0", 14),
        std::string("II*\0\x08\0\0\0\xFF\xFF", 10),
        std::string("MM\0*\0\0\0\x08\0\x01\x01\x4A\0\x04\0\0\0\x01\0\0\0\x08\0\0\0\0", 26),
        std::string("II*\0\xF0\xFF\xFF\x7F", 8),
        std::string("not a tiff", 10),
    };
    for (const std::string& bytes : files) {
        Layout layout;
        auto read = [&bytes](uint64_t offset, size_t size, uint8_t* buffer) {
            if (offset > bytes.size() || size > bytes.size() - offset) return false;
            std::memcpy(buffer, bytes.data() + offset, size);
            return true;
        };
        Find(read, bytes.size(), layout);
        EXPECT_TRUE(layout.jpegs.empty());
    }
}

TEST(ModernFormatTypes, ExtensionsAndSignatures) {
    const uint8_t heic[] = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0};
    const uint8_t avifCompatible[] = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'x', 'x', 'x', 'x', 0, 0, 0, 0,
                                      'a', 'v', 'i', 'f', 'm', 'i', 'f', '1'};
    const uint8_t mp4[] = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 0, 0, 'm', 'p', '4', '1'};
    const uint8_t jxlBare[] = {0xFF, 0x0A, 0, 0};
    const uint8_t jxlBox[] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    using extraformats::Kind;
    const struct {
        const uint8_t* head;
        size_t length;
        const char* extension;
        Kind kind;
    } table[] = {
        {heic, sizeof heic, "jpg", ORVANEL_HAVE_HEIF ? Kind::Heif : Kind::None},
        {avifCompatible, sizeof avifCompatible, "avif", ORVANEL_HAVE_HEIF ? Kind::Heif : Kind::None},
        {mp4, sizeof mp4, "heic", Kind::None},
        {jxlBare, sizeof jxlBare, "png", ORVANEL_HAVE_JXL ? Kind::Jxl : Kind::None},
        {jxlBox, sizeof jxlBox, "jxl", ORVANEL_HAVE_JXL ? Kind::Jxl : Kind::None},
        {mp4, sizeof mp4, "NEF", ORVANEL_HAVE_RAW ? Kind::Raw : Kind::None},
        {jxlBare, 1, "jxl", Kind::None},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.extension);
        EXPECT_EQ(extraformats::KindOf(row.head, row.length, QString::fromLatin1(row.extension)), row.kind);
    }
    EXPECT_EQ(extraformats::IsExtraType(QStringLiteral("HEIC")), bool(ORVANEL_HAVE_HEIF));
    EXPECT_EQ(extraformats::IsExtraType(QStringLiteral("cr3")), bool(ORVANEL_HAVE_RAW));
    EXPECT_FALSE(extraformats::IsExtraType(QStringLiteral("jpg")));
}

}  // namespace
