#include <gtest/gtest.h>
#include <tiffio.h>

#include <vector>

#include "CoreFixtures.h"
#include "core/CodecSettings.h"
#include "core/TIFImage.h"
#include "support/TestSupport.h"

namespace {

class TiffTest : public testing::Test {
protected:
    testsupport::TempDir dir;
    void TearDown() override { g_lzwCompression = 1; }
};

// The box average the reader must give for output pixel (k, o) of the pattern reduced by f.
void ExpectReducedPattern(const platform::Bitmap& out, uint32_t f) {
    // A pattern pixel depends on its position alone, so a source of output size times f serves
    // even when the real picture had extra columns or rows that were dropped. For 1001 columns and
    // f = 4 the output is 250 wide and this source 1000.
    auto source = fixtures::Pattern(out.Width() * int(f), out.Height() * int(f));
    for (int o = 0; o < out.Height(); ++o) {
        for (int k = 0; k < out.Width(); ++k) {
            uint32_t sum[3] = {};
            for (uint32_t dy = 0; dy < f; ++dy)
                for (uint32_t dx = 0; dx < f; ++dx)
                    for (int c = 0; c < 3; ++c) sum[c] += source->Row(int(o * f + dy))[3 * (k * f + dx) + c];
            for (int c = 0; c < 3; ++c) {
                // The sum is divided once, at the end, and truncated: an average of 3.75 must come
                // out as 3.
                if (out.Row(o)[3 * k + c] != sum[c] / (f * f)) {
                    ADD_FAILURE() << "pixel " << k << "," << o << " channel " << c;
                    return;
                }
            }
        }
    }
}

TEST_F(TiffTest, WrittenFileHasOneUnpaddedRgbStrip) {
    g_lzwCompression = 0;
    const std::string path = dir.file("a.tif");
    auto image = fixtures::RecordFor(path);
    fixtures::GivePicture(*image, fixtures::Pattern(5, 2));
    // A held row is 15 bytes of pixels and one of padding. The strip must leave the padding out,
    // which gives 2 * 15 = 30 bytes.
    ASSERT_EQ(image->m_pixels->stride, 16u);
    ASSERT_TRUE(image->SavePicture());
    EXPECT_EQ(testsupport::ReadFile(path).substr(0, 2), "II");

    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    uint32_t w = 0, h = 0, rows = 0;
    uint16_t bits = 0, compression = 0, photometric = 0, fill = 0, samples = 0, planar = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tif, TIFFTAG_FILLORDER, &fill);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rows);
    TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &planar);
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(compression, COMPRESSION_NONE);
    EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(fill, FILLORDER_MSB2LSB);
    EXPECT_EQ(samples, 3);
    EXPECT_EQ(rows, 2u);
    EXPECT_EQ(planar, PLANARCONFIG_CONTIG);
    ASSERT_EQ(TIFFNumberOfStrips(tif), 1u);
    uint64_t* counts = nullptr;
    TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts);
    // libtiff owns the array behind counts, so it is read before TIFFClose.
    EXPECT_EQ(counts[0], 30u);
    uint8_t strip[30];
    // A raw read returns the stored bytes undecoded; they can be compared as pixels because
    // compression is off.
    ASSERT_EQ(TIFFReadRawStrip(tif, 0, strip, 30), 30);
    TIFFClose(tif);
    // Pixel (x, y) of the pattern: red x + 3y, green y, blue x.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 5; ++x) {
            const uint8_t* p = strip + 3 * (5 * y + x);
            EXPECT_EQ(p[0], x + 3 * y);
            EXPECT_EQ(p[1], y);
            EXPECT_EQ(p[2], x);
        }
    }
}

TEST_F(TiffTest, LzwRoundTripIsExact) {
    const std::string path = dir.file("lzw.tiff");
    auto image = fixtures::RecordFor(path);
    fixtures::GivePicture(*image, fixtures::Pattern(37, 23));
    ASSERT_TRUE(image->SavePicture());
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    uint16_t compression = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFClose(tif);
    EXPECT_EQ(compression, COMPRESSION_LZW);
    auto read = fixtures::RecordFor(path);
    ASSERT_TRUE(read->LoadPicture(65535, 65535));
    EXPECT_EQ(fixtures::MaxDifference(*read->m_pixels->bitmap, *fixtures::Pattern(37, 23)), 0);
    // The thumbnail of a saved file is refreshed from it.
    EXPECT_EQ(image->m_pixels->thumbWidth, 37);
    EXPECT_EQ(image->m_fileSize, int32_t(testsupport::ReadFile(path).size()));
}

TEST_F(TiffTest, EveryBlockLayoutReadsTheSamePixels) {
    struct Case {
        const char* name;
        int w, h;
        uint32_t rowsPerStrip, tile;
    } cases[] = {
        {"one strip written as 2^32-1 rows", 37, 51, 0xFFFFFFFFu, 0},
        {"short last strip", 37, 10, 3, 0},
        {"strips not a multiple of the band", 40, 21, 5, 0},
        {"partial edge tiles", 37, 51, 0, 16},
        {"tile larger than the picture", 20, 9, 0, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("layout.tif");
        auto pattern = fixtures::Pattern(c.w, c.h);
        ASSERT_TRUE(fixtures::WriteTiff(path, *pattern, c.rowsPerStrip, c.tile));
        auto image = fixtures::RecordFor(path);
        ASSERT_TRUE(image->LoadPicture(65535, 65535));
        ASSERT_EQ(image->m_pixels->width, c.w);
        ASSERT_EQ(image->m_pixels->height, c.h);
        EXPECT_EQ(fixtures::MaxDifference(*image->m_pixels->bitmap, *pattern), 0);
        // Reduced by 2 (limits 2 × 2 below the size) from the same blocks.
        ASSERT_TRUE(image->LoadPicture(c.w / 2 + 1, c.h / 2 + 1));
        // For a width of 37 the limit passed is 19 and the rule works with one more: 37 / 20 + 1 =
        // 2. The width becomes 18 and the odd last column is dropped.
        ASSERT_EQ(image->m_pixels->width, c.w / 2);
        ExpectReducedPattern(*image->m_pixels->bitmap, 2);
    }
}

// The divisor is the larger of w / (maxW + 1) + 1 and the same for the height, rounded up to a
// power of two and held to 8. For 999 × 77 within 100 × 100 that is 999 / 101 + 1 = 10, so 8,
// which gives 124 × 9. The result may thus still exceed the limits.
TEST_F(TiffTest, ReductionSizesAndBoxAverage) {
    struct Case {
        int w, h, maxW, maxH, outW, outH;
        uint32_t factor;
    } cases[] = {
        {1600, 1200, 640, 480, 400, 300, 4},  // d = 3
        {1001, 40, 400, 30, 250, 10, 4},      // d = 3: the last column is dropped
        {640, 480, 200, 200, 160, 120, 4},    // the thumbnail's rule with 201 × 201
        {300, 100, 299, 99, 150, 50, 2},
        {999, 77, 100, 100, 124, 9, 8},  // d = 10; rows past 9 × 8 dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const std::string path = dir.file("r.tif");
        // Strips of 7 rows do not line up with boxes of 2, 4 or 8, so some boxes take their rows
        // from more than one strip.
        ASSERT_TRUE(fixtures::WriteTiff(path, *fixtures::Pattern(c.w, c.h), 7));
        auto image = fixtures::RecordFor(path);
        ASSERT_TRUE(image->LoadPicture(c.maxW, c.maxH));
        EXPECT_EQ(image->m_pixels->width, c.outW);
        EXPECT_EQ(image->m_pixels->height, c.outH);
        EXPECT_EQ(image->m_pixels->sourceWidth, c.w);
        EXPECT_EQ(image->m_pixels->sourceHeight, c.h);
        ExpectReducedPattern(*image->m_pixels->bitmap, c.factor);
    }
}

TEST_F(TiffTest, ThumbnailOf640x480) {
    const std::string path = dir.file("t.tif");
    ASSERT_TRUE(fixtures::WriteTiff(path, *fixtures::Pattern(640, 480), 16));
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadThumbnail());
    // The file is first reduced by 4 to 160 × 120 and then fitted: 120 * 50 / 160 = 37.
    EXPECT_EQ(image->m_pixels->thumbWidth, 50);
    EXPECT_EQ(image->m_pixels->thumbHeight, 37);
    EXPECT_EQ(image->m_pixels->sourceWidth, 640);
    EXPECT_EQ(image->m_fileSize, int32_t(testsupport::ReadFile(path).size()));
}

// A whole, readable LZW file of `width` × 8 grey-ramp pixels, written row by row (no bitmap holds a
// width beyond 16 bits).
bool WriteWideTiff(const std::string& path, uint32_t width) {
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 8u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 8u);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (size_t i = 0; i < row.size(); ++i) row[i] = uint8_t(i / 3);
    bool ok = true;
    for (uint32_t y = 0; y < 8; ++y) ok = ok && TIFFWriteScanline(tif, row.data(), y, 0) == 1;
    TIFFClose(tif);
    return ok;
}

// 70000 would wrap to 4464 in the record's 16-bit sizes; the file itself is sound, so only the size
// check refuses it. 65535 is the widest that is taken.
TEST_F(TiffTest, SizesBeyondSixteenBitsFailCleanly) {
    const std::string wide = dir.file("wide.tif"), widest = dir.file("widest.tif");
    ASSERT_TRUE(WriteWideTiff(wide, 70000));
    ASSERT_TRUE(WriteWideTiff(widest, 65535));
    auto image = fixtures::RecordFor(wide);
    EXPECT_FALSE(image->LoadThumbnail());
    image->m_exists = true;
    EXPECT_FALSE(image->LoadPicture(65535, 65535));
    EXPECT_FALSE(image->m_exists);
    EXPECT_EQ(image->m_pixels->sourceWidth, 0);

    auto fits = fixtures::RecordFor(widest);
    fits->m_exists = true;
    ASSERT_TRUE(fits->LoadPicture(65535, 65535));
    EXPECT_EQ(fits->m_pixels->sourceWidth, 65535);
    EXPECT_EQ(fits->m_pixels->sourceHeight, 8);
}

TEST_F(TiffTest, BlockLargerThanTheBitmapLimitFails) {
    const std::string path = dir.file("big.tif");
    // 200 rows per strip put the whole picture into one block. The pattern itself takes 120000
    // bytes, more than the limit set further down, so the file has to be written first.
    ASSERT_TRUE(fixtures::WriteTiff(path, *fixtures::Pattern(200, 200), 200));
    auto image = fixtures::RecordFor(path);
    const size_t limit = platform::Bitmap::AllocationLimit();
    // The thumbnail bitmap (25 × 25) fits, the one-strip block of 200 × 200 × 4 bytes does not.
    platform::Bitmap::SetAllocationLimit(100000);
    EXPECT_FALSE(image->LoadThumbnail());
    platform::Bitmap::SetAllocationLimit(limit);
}

}  // namespace
