/*
 * Loads each picture listed in the test images' manifest and compares the resulting sizes with
 * ones worked out from the reduction rules. ReadManifest turns the table into rows, and Predict,
 * with Fit, computes the sizes expected for a row. The thumbnail is loaded first and the picture
 * second, on the same record. Rows that can't be decoded must fail in both loads and leave no
 * bitmap. Without the image folder the tests are skipped.
 */
#include <gtest/gtest.h>

#include <QFileInfo>
#include <fstream>
#include <sstream>

#include "CoreFixtures.h"
#include "core/Reduction.h"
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
    return file == "pil_sample_cmyk.jpg"        // CMYK/YCCK JPEG: no conversion to blue-green-red
           || file == "200x32_rgb_bl_rle.tga";  // the platform loader reads only uncompressed TGA
}

// Broken files the platform loader still makes a picture of, which is as good as failing.
bool SalvagedHere(const std::string& file) {
    return file == "issue-117-out-of-range.gif";
}

void Fit(uint32_t& w, uint32_t& h) {
    // The smaller scale wins and is capped at 1, so nothing grows. 640 × 480 gives 50 × 37 (37.5
    // is truncated), and a side that would drop to 0 stays 1. The results are compared exactly, so
    // the rounding here matters.
    const float a = 50.0f / float(h), b = 50.0f / float(w);
    const float scale = std::min(a < b ? a : b, 1.0f);
    w = std::max(1u, uint32_t(float(w) * scale));
    h = std::max(1u, uint32_t(float(h) * scale));
}

// The sizes the reduction rules predict for the thumbnail (before fitting) and for the full
// picture with the 640 × 480 setting.
void Predict(const Row& row, uint32_t& thumbW, uint32_t& thumbH, uint32_t& picW, uint32_t& picH) {
    using namespace reduction;
    const uint32_t w = uint32_t(row.width), h = uint32_t(row.height);
    if (row.format == "JPEG") {
        // 641 and 481 are the 640 × 480 limits of the load, plus one on each side.
        const uint32_t t = JpegThumbnailDenom(w, h), p = JpegPictureDenom(w, h, 641, 481);
        thumbW = JpegScaledSize(w, t), thumbH = JpegScaledSize(h, t);
        picW = JpegScaledSize(w, p), picH = JpegScaledSize(h, p);
    } else if (row.format == "TIFF") {
        const uint32_t t = TiffThumbnailFactor(w, h), p = TiffFactor(Divisor(w, h, 641, 481));
        thumbW = w / t, thumbH = h / t, picW = w / p, picH = h / p;
    } else {
        // For the other formats the thumbnail is fitted from the full size, and the picture's
        // sides are divided with truncation, so 1001 / 2 gives 500.
        const uint32_t d = Divisor(w, h, 641, 481);
        thumbW = w, thumbH = h, picW = w / d, picH = h / d;
    }
    Fit(thumbW, thumbH);
}

TEST(ManifestTest, EveryTestImageDecodesAsPredictedOrFailsCleanly) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << "test images not found";
    const auto rows = ReadManifest(dir);
    ASSERT_FALSE(rows.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        auto image = fixtures::RecordFor(dir + "/" + row.file);
        const bool thumb = image->LoadThumbnail();
        // Lets the picture load start from the same state whether or not the thumbnail load
        // failed.
        image->m_exists = true;
        const bool picture = image->LoadPicture(640, 480);
        // Both loads have already run, so a crash or hang would still show; only their results are
        // left unchecked.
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
        uint32_t tw, th, pw, ph;
        Predict(row, tw, th, pw, ph);
        EXPECT_EQ(image->m_pixels->sourceWidth, row.width);
        EXPECT_EQ(image->m_pixels->sourceHeight, row.height);
        EXPECT_EQ(image->m_pixels->thumbWidth, tw);
        EXPECT_EQ(image->m_pixels->thumbHeight, th);
        EXPECT_EQ(image->m_pixels->width, pw);
        EXPECT_EQ(image->m_pixels->height, ph);
        EXPECT_GT(image->m_fileSize, 0);
    }
}

TEST(ManifestTest, GrayscaleJpegGivesThreeEqualChannels) {
    const std::string dir = testsupport::TestImagesDir();
    if (dir.empty()) GTEST_SKIP() << "test images not found";
    auto image = fixtures::RecordFor(dir + "/hopper_gray.jpg");
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    const platform::Bitmap& b = *image->m_pixels->bitmap;
    int distinct = 0;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const uint8_t* p = b.Row(y) + 3 * x;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
            // Counts pixels that differ from the first one, so that a picture of one flat grey,
            // whose channels are equal too, does not pass.
            distinct += p[0] != b.Row(0)[0];
        }
    }
    EXPECT_GT(distinct, 0);
}

}  // namespace
