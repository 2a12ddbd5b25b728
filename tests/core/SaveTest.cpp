/*
 * Tests what saving leaves on disk: the exact bytes of a small BMP, and for BMP, TIFF and JPEG
 * that a save either replaces the old file or leaves it untouched. Records get their pixels from
 * GivePicture, SavePicture runs, and then the file's bytes and the folder listing are compared.
 * The listing catches temporary files left behind. SaveTest switches off the global LZW setting
 * and sets it back after each test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "CoreFixtures.h"
#include "core/CodecSettings.h"
#include "support/TestSupport.h"

namespace {

uint32_t Le32(const std::string& b, size_t at) {
    // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended where char is
    // signed.
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Writes beyond `bytes` fail with EFBIG while the object lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Without this, a write past the limit would kill the process with SIGXFSZ instead of
        // returning an error. The hard limit is left alone, so the destructor may raise the soft
        // one again.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_;
};

TEST(BmpTest, FiveByTwoFileLayout) {
    testsupport::TempDir dir;
    const std::string path = dir.file("a.bmp");
    auto image = fixtures::RecordFor(path);
    fixtures::GivePicture(*image, fixtures::Pattern(5, 2));
    // The padding bytes are written as held.
    image->m_pixels->bits[15] = 0xAB;
    ASSERT_TRUE(image->SavePicture());
    const std::string b = testsupport::ReadFile(path);
    ASSERT_EQ(b.size(), 86u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(Le32(b, 2), 86u);
    EXPECT_EQ(Le32(b, 6), 0u);
    // The pixels start after a 14-byte file header and a 40-byte info header; two rows of 16 bytes
    // then make 86.
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 5u);
    // A negative height marks rows stored top to bottom, the order in which the record holds them.
    EXPECT_EQ(int32_t(Le32(b, 22)), -2);
    EXPECT_EQ(Le32(b, 26), 1u | 24u << 16);  // planes, bits per pixel
    EXPECT_EQ(Le32(b, 30), 0u);
    EXPECT_EQ(Le32(b, 34), 32u);
    for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(Le32(b, at), 0u);
    EXPECT_EQ(b.substr(54), std::string(reinterpret_cast<const char*>(image->m_pixels->bits), 32));
    EXPECT_EQ(uint8_t(b[54 + 15]), 0xAB);
    // It reads back through the platform loader as the same picture.
    auto read = fixtures::RecordFor(path);
    ASSERT_TRUE(read->LoadPicture(65535, 65535));
    EXPECT_EQ(fixtures::MaxDifference(*read->m_pixels->bitmap, *fixtures::Pattern(5, 2)), 0);
}

TEST(BmpTest, OnlyLoadedBmpRecordsAreWritten) {
    testsupport::TempDir dir;
    auto notLoaded = fixtures::RecordFor(dir.file("a.bmp"));
    EXPECT_FALSE(notLoaded->SavePicture());
    auto png = fixtures::RecordFor(dir.file("a.png"));
    fixtures::GivePicture(*png, fixtures::Pattern(5, 2));
    EXPECT_FALSE(png->SavePicture());
    EXPECT_TRUE(Listing(dir.path()).empty());
}

class SaveTest : public testing::TestWithParam<const char*> {
protected:
    // Members are initialised in the order declared: path needs dir, and image needs path.
    testsupport::TempDir dir;
    std::string path = dir.file(std::string("old.") + GetParam());
    const std::string oldBytes = "old content";
    std::unique_ptr<Image> image = fixtures::RecordFor(path);

    void SetUp() override {
        ASSERT_TRUE(testsupport::WriteFile(path, oldBytes));
        fixtures::GivePicture(*image, fixtures::Pattern(100, 100));
        g_lzwCompression = 0;
    }
    void TearDown() override { g_lzwCompression = 1; }
};

TEST_P(SaveTest, ReplacesTheFile) {
    ASSERT_TRUE(image->SavePicture());
    EXPECT_NE(testsupport::ReadFile(path), oldBytes);
    EXPECT_TRUE(image->m_thumbnailLoaded);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{std::filesystem::path(path).filename()});
}

TEST_P(SaveTest, ReadOnlyFileIsNotSavedOver) {
    // Renaming another file over a read-only one needs write permission on the folder alone, so a
    // save that works by renaming has to check the file's own mode.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(image->SavePicture());
    EXPECT_EQ(testsupport::ReadFile(path), oldBytes);
    EXPECT_EQ(Listing(dir.path()).size(), 1u);
}

TEST_P(SaveTest, FailedWriteLeavesTheOldFileAndNoTemporary) {
    {
        // Uncompressed, 100 × 100 pixels take 30000 bytes, so the BMP and TIFF writes break off
        // partway.
        FileSizeLimit limit(1000);
        EXPECT_FALSE(image->SavePicture());
    }
    EXPECT_EQ(testsupport::ReadFile(path), oldBytes);
    EXPECT_EQ(Listing(dir.path()).size(), 1u);
    EXPECT_TRUE(image->m_loaded);
}

INSTANTIATE_TEST_SUITE_P(Formats, SaveTest, testing::Values("bmp", "tif", "jpg"));

}  // namespace
