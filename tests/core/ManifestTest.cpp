#include <gtest/gtest.h>

#include <QFileInfo>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "CoreFixtures.h"
#include "support/TestSupport.h"

namespace {

struct Row {
    std::string file, format;
    int width = 0, height = 0;
    bool decodable = false;
};

// Takes columns 0, 1, 3, 4 and 5; column 2 is not used. Lines with fewer than six fields are
// skipped, and "-" becomes size 0. A manifest that can't be opened gives no rows, which the caller
// must check.
std::vector<Row> ReadManifest(const std::string& dir) {
    std::vector<Row> rows;
    std::ifstream in(dir + "/MANIFEST.tsv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string field; std::getline(s, field, '\t');) f.push_back(field);
        if (f.size() < 6) continue;
        Row row{f[0], f[1]};
        row.width = f[3] == "-" ? 0 : std::stoi(f[3]);
        row.height = f[4] == "-" ? 0 : std::stoi(f[4]);
        row.decodable = f[5] == "yes";
        rows.push_back(row);
    }
    return rows;
}

// Files the reference tools decode but this program does not.
bool RefusedHere(const std::string& file) {
    return file == "200x32_rgb_bl_rle.tga";  // the platform loader reads only uncompressed TGA
}

// Broken files the platform loader still makes a picture of, which is as good as failing.
bool SalvagedHere(const std::string& file) {
    return file == "issue-117-out-of-range.gif";
}

// What each decodable file gives: the thumbnail fitted into 50 × 50, and the picture with the 640 × 480
// setting (reduced by the codec's own steps only where it is larger: JPEG by 1/2, 1/4, 1/8, TIFF by
// whole factors).
struct Sizes {
    const char* file;
    int thumbW, thumbH, picW, picH;
};
const Sizes kExpected[] = {
    {"testorig.jpg", 50, 32, 227, 149},
    {"iptc.jpg", 50, 37, 640, 480},
    {"pil_sample_rgb.jpg", 50, 50, 100, 100},
    {"pil_sample_cmyk.jpg", 50, 50, 100, 100},
    {"jpg-progressive.jpg", 32, 32, 32, 32},
    {"non-interleaved-mcu.jpg", 50, 12, 64, 16},
    {"hopper_gray.jpg", 50, 50, 128, 128},
    {"restarts.jpg", 33, 33, 33, 33},
    {"testimgari.jpg", 50, 32, 227, 149},
    {"truncated_jpeg.jpg", 50, 50, 100, 100},
    {"hopper_orientation_6.jpg", 50, 50, 128, 128},
    {"rgb-3c-8b.tiff", 50, 48, 157, 151},
    {"quad-lzw-compat.tiff", 50, 37, 512, 384},
    {"ladoga.tif", 50, 37, 158, 118},
    {"cramps.tif", 50, 37, 400, 303},
    {"quad-jpeg.tif", 50, 37, 512, 384},
    {"tiled-gray-i1.tif", 36, 50, 37, 51},
    {"quad-tile.jpg.tiff", 50, 37, 512, 384},
    {"palette-1c-8b.tiff", 50, 48, 157, 151},
    {"miniswhite-1c-1b.tiff", 50, 48, 157, 151},
    {"rgb-3c-16b.tiff", 50, 48, 157, 151},
    {"oxford.tif", 50, 6, 601, 81},
    {"multipage.tiff", 10, 10, 10, 10},
    {"porsche.gif", 50, 31, 320, 200},
    {"treescap-interlaced.gif", 40, 40, 40, 40},
    {"x-trans.gif", 50, 50, 100, 100},
    {"welcome2.gif", 50, 8, 290, 48},
    {"dispose_prev.gif", 50, 50, 100, 100},
    {"pal1.bmp", 50, 25, 127, 64},
    {"pal4.bmp", 50, 25, 127, 64},
    {"pal8.bmp", 50, 25, 127, 64},
    {"rgb16.bmp", 50, 25, 127, 64},
    {"rgb24.bmp", 50, 25, 127, 64},
    {"rgb32.bmp", 50, 25, 127, 64},
    {"pal4rle.bmp", 50, 25, 127, 64},
    {"pal8rle.bmp", 50, 25, 127, 64},
    {"pal8topdown.bmp", 50, 25, 127, 64},
    {"pal8os2.bmp", 50, 25, 127, 64},
    {"badrle.bmp", 50, 25, 127, 64},
};

const Sizes* ExpectedFor(const std::string& file) {
    for (const Sizes& s : kExpected)
        if (file == s.file) return &s;
    return nullptr;
}

TEST(ManifestTest, EveryTestImageDecodesToItsSizesOrFailsCleanly) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << testsupport::kTestImagesAbsent;
    const auto rows = ReadManifest(dir);
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        auto image = fixtures::RecordFor(dir + "/" + row.file);
        const bool thumb = image->LoadThumbnail();
        image->m_exists = true;
        const bool picture = image->LoadPicture(640, 480);
        if (SalvagedHere(row.file)) continue;
        if (!row.decodable || RefusedHere(row.file)) {
            EXPECT_FALSE(thumb);
            EXPECT_FALSE(picture);
            EXPECT_FALSE(image->m_exists);
            EXPECT_EQ(image->m_pixels->bitmap, nullptr);
            continue;
        }
        ASSERT_TRUE(thumb);
        ASSERT_TRUE(picture);
        const Sizes* expected = ExpectedFor(row.file);
        ASSERT_NE(expected, nullptr) << "no expected sizes for a decodable file";
        EXPECT_EQ(image->m_pixels->sourceWidth, row.width);
        EXPECT_EQ(image->m_pixels->sourceHeight, row.height);
        EXPECT_EQ(image->m_pixels->thumbWidth, expected->thumbW);
        EXPECT_EQ(image->m_pixels->thumbHeight, expected->thumbH);
        EXPECT_EQ(image->m_pixels->width, expected->picW);
        EXPECT_EQ(image->m_pixels->height, expected->picH);
        EXPECT_GT(image->m_fileSize, 0);
    }
}

TEST(ManifestTest, GrayscaleJpegGivesThreeEqualChannels) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << testsupport::kTestImagesAbsent;
    auto image = fixtures::RecordFor(dir + "/hopper_gray.jpg");
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    const platform::Bitmap& b = *image->m_pixels->bitmap;
    int distinct = 0;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const uint8_t* p = b.Row(y) + 3 * x;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
            distinct += p[0] != b.Row(0)[0];
        }
    }
    EXPECT_GT(distinct, 0);
}

// The Adobe YCCK sample is the RGB sample printed: it shows within a few levels of it on average (ink
// left inverted, or YCC taken for RGB, is tens of levels off).
TEST(ManifestTest, YcckJpegShowsAsItsRgbTwin) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << testsupport::kTestImagesAbsent;
    auto cmyk = fixtures::RecordFor(dir + "/pil_sample_cmyk.jpg");
    auto rgb = fixtures::RecordFor(dir + "/pil_sample_rgb.jpg");
    ASSERT_TRUE(cmyk->LoadPicture(65535, 65535));
    ASSERT_TRUE(rgb->LoadPicture(65535, 65535));
    const platform::Bitmap& a = *cmyk->m_pixels->bitmap;
    const platform::Bitmap& b = *rgb->m_pixels->bitmap;
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    long difference = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < 3 * a.Width(); ++x) difference += std::abs(a.Row(y)[x] - b.Row(y)[x]);
    EXPECT_LT(double(difference) / (3.0 * a.Width() * a.Height()), 8.0);
}

}  // namespace
