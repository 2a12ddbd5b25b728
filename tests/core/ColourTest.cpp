// Colour profiles: a tagged Adobe RGB photo and a print-work CMYK JPEG, made in code, shown within 2
// levels of lcms2 converting the same pixels directly; the record keeps the file's own numbers.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "CoreFixtures.h"
#include "OrvanelFormats.h"
#include "core/colour/ColourProfiles.h"
#include "core/colour/ColourTransform.h"
#include "platform/gdi/ScaledPictureCache.h"
#include "support/TestSupport.h"

#if ORVANEL_HAVE_LCMS
#include <lcms2.h>

namespace {

using platform::Bitmap;

QByteArray AdobeRgbLike() {
    return colour::ProfileFromCodedColours(
        0, 4, {0.6400f, 0.3300f, 0.2100f, 0.7100f, 0.1500f, 0.0600f, 0.3127f, 0.3290f});
}

// What lcms2 makes of the pixels, converted on their own with a transform of the test's own.
std::unique_ptr<Bitmap> Direct(const Bitmap& from, const QByteArray& icc) {
    cmsHPROFILE source = cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(source, TYPE_BGR_8, srgb, TYPE_BGR_8, INTENT_PERCEPTUAL, 0);
    auto out = Bitmap::Create(from.Width(), from.Height());
    for (int y = 0; y < from.Height(); ++y) cmsDoTransform(t, from.Row(y), out->Row(y), from.Width());
    cmsDeleteTransform(t);
    cmsCloseProfile(source);
    cmsCloseProfile(srgb);
    return out;
}

std::unique_ptr<Bitmap> Copy(const Bitmap& b) {
    auto out = Bitmap::Create(b.Width(), b.Height());
    std::memcpy(out->Bits(), b.Bits(), b.ByteSize());
    return out;
}

class ColourManaged : public ::testing::Test {
protected:
    void SetUp() override {
        colour::SetEnabled(true);
        colour::SetDisplayProfile(QByteArray());
        icc_ = AdobeRgbLike();
        ASSERT_FALSE(icc_.isEmpty());
        path_ = dir_.file("adobe.jpg");
        auto image = fixtures::RecordFor(path_);
        fixtures::GivePicture(*image, fixtures::Smooth(120, 80));
        image->m_pixels->metadata.icc = icc_;
        ASSERT_TRUE(image->SavePicture());
    }
    void TearDown() override { colour::SetEnabled(true); }
    testsupport::TempDir dir_;
    std::string path_;
    QByteArray icc_;
};

TEST_F(ColourManaged, TheRecordKeepsTheFilesNumbersAndTheScreenGetsConvertedOnes) {
    auto image = fixtures::RecordFor(path_);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    const PixelBuffer& px = *image->m_pixels;
    EXPECT_EQ(px.metadata.icc, icc_);
    const auto held = Copy(*px.bitmap);
    // A saturated blue moves visibly between the two spaces: this is no identity.
    auto transform = colour::ToDisplay(icc_);
    ASSERT_TRUE(transform);
    auto shown = Copy(*held);
    transform->Apply(*shown);
    const auto want = Direct(*held, icc_);
    EXPECT_LE(fixtures::MaxDifference(*shown, *want), 2);
    EXPECT_GT(fixtures::MaxDifference(*shown, *held), 10);
    // The same transform is kept for the same profile.
    EXPECT_EQ(colour::ToDisplay(icc_).get(), transform.get());

    // The views' copy at a zoom: converted, at 1:1 and reduced alike.
    platform::ColourStep step{transform->Id(), [transform](Bitmap& b) { transform->Apply(b); }};
    platform::ScaledPictureCache cache;
    const Bitmap* full = cache.Scaled(*held, 1.0f, &step);
    ASSERT_NE(full, nullptr);
    EXPECT_LE(fixtures::MaxDifference(*full, *want), 2);
    EXPECT_NE(cache.Scaled(*held, 0.5f, &step), nullptr);
    EXPECT_EQ(cache.Scaled(*held, 1.0f, nullptr), nullptr);

    // Thumbnails are shown only: they come converted.
    auto thumbnailOf = [&] {
        auto record = fixtures::RecordFor(path_);
        EXPECT_TRUE(record->LoadThumbnail());
        return Copy(*record->m_pixels->thumbBitmap);
    };
    const auto managed = thumbnailOf();
    colour::SetEnabled(false);
    EXPECT_FALSE(colour::ToDisplay(icc_));
    const auto plain = thumbnailOf();
    EXPECT_LE(fixtures::MaxDifference(*managed, *Direct(*plain, icc_)), 2);
}

TEST(ColourProfilesTest, UntaggedSrgbAndUnusableProfilesNeedNoStep) {
    colour::SetEnabled(true);
    colour::SetDisplayProfile(QByteArray());
    EXPECT_FALSE(colour::ToDisplay(QByteArray()));
    EXPECT_FALSE(colour::ToDisplay(colour::SrgbProfile()));
    EXPECT_FALSE(colour::ToDisplay(QByteArray("not a profile at all, just text")));
    // BT.709 primaries with the sRGB curve are sRGB: no profile is made for them.
    EXPECT_TRUE(colour::ProfileFromCodedColours(1, 13, {0.64f, 0.33f, 0.30f, 0.60f, 0.15f, 0.06f, 0.3127f, 0.329f})
                    .isEmpty());
}

// libjpeg writes CMYK with Adobe's marker; Adobe's convention stores 255 - ink.
bool WriteCmykJpeg(const std::string& path, int w, int h, const uint8_t (&quarters)[4][4]) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int q = (y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0);
            for (int c = 0; c < 4; ++c) row[size_t(x) * 4 + c] = uint8_t(255 - quarters[q][c]);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
    return true;
}

int ComponentsOf(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    const int n = cinfo.num_components;
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return n;
}

TEST(CmykJpeg, InvertedAdobeSamplesShowTheirColoursAndSaveAsRgb) {
    testsupport::TempDir dir;
    const std::string path = dir.file("print.jpg");
    // Ink (C, M, Y, K) per quarter: cyan, magenta-yellow (red), black at half, none (white).
    const uint8_t ink[4][4] = {{255, 0, 0, 0}, {0, 255, 255, 0}, {0, 0, 0, 128}, {0, 0, 0, 0}};
    ASSERT_TRUE(WriteCmykJpeg(path, 32, 32, ink));
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadThumbnail());
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    const Bitmap& shown = *image->m_pixels->bitmap;
    // Blue, green, red at each quarter's centre: white minus the ink.
    const int want[4][3] = {{255, 255, 0}, {0, 0, 255}, {127, 127, 127}, {255, 255, 255}};
    for (int q = 0; q < 4; ++q) {
        const uint8_t* p = shown.Row(q / 2 ? 24 : 8) + 3 * (q % 2 ? 24 : 8);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], want[q][c], 6) << "quarter " << q << ", channel " << c;
    }
    EXPECT_TRUE(image->m_pixels->metadata.icc.isEmpty());
    // Saved back as the RGB it now holds.
    image->m_modified = true;
    ASSERT_TRUE(image->SavePicture());
    EXPECT_EQ(ComponentsOf(path), 3);
}

}  // namespace

#endif
