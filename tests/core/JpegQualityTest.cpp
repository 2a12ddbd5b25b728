#include <gtest/gtest.h>

#include <jpeglib.h>
#include <cstdio>

#include "CoreFixtures.h"
#include "core/CodecSettings.h"
#include "core/codec/JpegCodec.h"
#include "core/codec/JpegQuality.h"
#include "core/ops/Tone.h"
#include "support/TestSupport.h"

namespace {

// The quality a writer's own scaling of the tables gives back, for the whole range.
TEST(JpegQuality, EstimatesTheQualityTheLibraryScaledItsTablesFor) {
    for (int quality : {1, 10, 25, 49, 50, 51, 70, 75, 90, 95, 99, 100}) {
        jpeg_compress_struct cinfo{};
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        jpeg_create_compress(&cinfo);
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        EXPECT_EQ(jpegcodec::EstimateQuality(cinfo.quant_tbl_ptrs[0]->quantval), quality);
        jpeg_destroy_compress(&cinfo);
    }
}

// A file written at `quality` with luminance sampling h x v (chroma 1 x 1).
void WriteSource(const std::string& path, int quality, int h, int v) {
    auto picture = fixtures::Smooth(64, 48);
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    jpegcodec::EncodeJob job;
    job.file = file;
    job.bits = picture->Bits();
    job.width = picture->Width();
    job.height = picture->Height();
    job.stride = picture->Stride();
    job.quality = quality;
    job.lumaH = h;
    job.lumaV = v;
    ASSERT_TRUE(jpegcodec::Encode(job));
    std::fclose(file);
}

PictureMetadata Reread(const std::string& path) {
    auto record = fixtures::RecordFor(path);
    EXPECT_TRUE(record->LoadPicture(65535, 65535));
    return record->m_pixels->metadata;
}

// Saved over its file at "Normal", an edited picture keeps at least the file's quality and its finer
// chroma sampling; "Save Image As..." writes a new file as the setting says.
TEST(JpegQuality, SavingOverTheFileIsNeverCoarserThanTheFile) {
    testsupport::TempDir dir;
    const int setting = g_jpegQuality;
    g_jpegQuality = 1;  // Normal, 70
    struct Case {
        int quality, h, v;
        int savedQuality;
        uint8_t savedSampling;
    } cases[] = {
        {90, 1, 1, 90, 0x11},  // q90 4:4:4 stays so
        {90, 2, 1, 90, 0x21},  // 4:2:2 stays
        {85, 2, 2, 85, 0x22},  // 4:2:0 stays 4:2:0
        {40, 1, 1, 70, 0x11},  // below the setting: the setting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality * 100 + c.h * 10 + c.v);
        const std::string path = dir.file("p.jpg");
        WriteSource(path, c.quality, c.h, c.v);
        auto record = fixtures::RecordFor(path);
        ASSERT_TRUE(record->LoadPicture(65535, 65535));
        EXPECT_EQ(record->m_pixels->metadata.jpegQuality, c.quality);
        EXPECT_EQ(record->m_pixels->metadata.jpegSampling, uint8_t(c.h * 16 + c.v));
        ASSERT_TRUE(AddBrightness(*record, 10));
        ASSERT_TRUE(record->SavePicture());
        const PictureMetadata saved = Reread(path);
        EXPECT_EQ(saved.jpegQuality, c.savedQuality);
        EXPECT_EQ(saved.jpegSampling, c.savedSampling);
    }

    WriteSource(dir.file("src.jpg"), 90, 1, 1);
    auto old = fixtures::RecordFor(dir.file("src.jpg"));
    ASSERT_TRUE(old->LoadPicture(65535, 65535));
    auto target = fixtures::RecordFor(dir.file("new.jpg"));
    ASSERT_TRUE(Image::SaveAs(*old, *target));
    EXPECT_EQ(Reread(dir.file("new.jpg")).jpegQuality, 70);
    EXPECT_EQ(Reread(dir.file("new.jpg")).jpegSampling, 0x22);
    g_jpegQuality = setting;
}

}  // namespace
