/*
 * Writes small JPEG files, changes their bytes where a test needs it, and checks what a picture
 * record saves and what its thumbnail and picture loads read back. Make encodes a file with the
 * fixtures' writer, while Save goes through the record's own SavePicture. A test then reads the
 * raw bytes or opens the path with a new record, so what it finds comes from the file and not from
 * memory. The JPEG quality and the bitmap allocation limit are shared by the whole process, so a
 * test that changes one sets it back.
 */
#include <gtest/gtest.h>

#include "CoreFixtures.h"
#include "core/CodecSettings.h"
#include "core/JPGImage.h"
#include "support/TestSupport.h"

namespace {

// Gives two bytes for each UTF-16 unit, low byte first, with no byte order mark and no end mark:
// "An" becomes 41 00 6E 00.
std::string Utf16(const QString& text) {
    std::string bytes;
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xff);
        bytes += char(c.unicode() >> 8);
    }
    return bytes;
}

// A JPEG file with extra APP7 markers right after its start marker.
std::string WithMarkers(const std::string& jpeg, const std::vector<std::string>& payloads) {
    std::string out = jpeg.substr(0, 2);
    for (const std::string& p : payloads) {
        // A marker's length field counts its own two bytes and is stored high byte first, so a
        // 3-byte payload gives 00 05. A payload over 65533 bytes would not fit the field.
        const size_t length = p.size() + 2;
        out += "\xFF\xE7";
        out += char(length >> 8);
        out += char(length & 0xff);
        out += p;
    }
    return out + jpeg.substr(2);
}

class JpegTest : public testing::Test {
protected:
    testsupport::TempDir dir;

    std::string Make(const std::string& name, int w, int h, bool progressive = false) {
        const std::string path = dir.file(name);
        EXPECT_TRUE(fixtures::WriteJpeg(path, *fixtures::Smooth(w, h), progressive));
        return path;
    }

    // Saves a picture through a JPGImage with the given texts.
    std::string Save(const std::string& name, const QString& description, const QString& author, int w = 16,
                     int h = 8) {
        const std::string path = dir.file(name);
        auto image = fixtures::RecordFor(path);
        fixtures::GivePicture(*image, fixtures::Smooth(w, h));
        image->SetDescription(description);
        image->SetAuthor(author);
        EXPECT_TRUE(image->SavePicture());
        return path;
    }
};

TEST_F(JpegTest, EmptyTextsStillWriteBothMarkersAfterTheJfifHeader) {
    const std::string bytes = testsupport::ReadFile(Save("a.jpg", "", ""));
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(uint8_t(bytes[3]), 0xE0);  // APP0 (JFIF) comes first
    const auto markers = fixtures::App7Markers(bytes);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0], Utf16("BELVARESCODESCRIPTION"));
    EXPECT_EQ(markers[0].size(), 42u);
    EXPECT_EQ(markers[1], Utf16("BELVARESCOAUTHOR"));
    EXPECT_EQ(markers[1].size(), 32u);
}

TEST_F(JpegTest, TextsAreStoredAsLittleEndianUtf16AndReadBack) {
    // The curly apostrophe is U+2019, stored as 19 20, so a save that dropped the high byte would
    // fail here.
    const QString description = QString::fromUtf8("Lac d’Annecy\nété");
    const std::string path = Save("a.jpg", description, "Ann");
    const auto markers = fixtures::App7Markers(testsupport::ReadFile(path));
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0], Utf16("BELVARESCODESCRIPTION" + description));
    // Skips the 32-byte prefix. The explicit length 6 keeps the zero bytes, at which a plain C
    // string would end.
    EXPECT_EQ(markers[1].substr(32), std::string("A\0n\0n\0", 6));

    auto read = fixtures::RecordFor(path);
    ASSERT_TRUE(read->LoadThumbnail());
    EXPECT_EQ(read->GetDescription(), description);
    EXPECT_EQ(read->GetAuthor(), QString("Ann"));
}

TEST_F(JpegTest, MarkerTextRules) {
    const std::string plain = testsupport::ReadFile(Make("plain.jpg", 16, 16));
    // The held texts are set on the record before the load; the last two are expected after it. A
    // marker's text must start with the full prefix. It fills a text that is still empty and
    // leaves one that is already set. In the odd case the 39th byte has no partner and is dropped.
    struct Case {
        const char* name;
        std::vector<std::string> markers;
        QString heldDescription, heldAuthor;
        QString description, author;
    } cases[] = {
        {"author only", {Utf16("BELVARESCOAUTHORAnn"), Utf16("BELVARESCODESCRIPTION")}, "", "", "", "Ann"},
        {"foreign marker", {Utf16("OTHERAPPAUTHORBob"), "\x01\x02\x03"}, "", "", "", ""},
        {"held texts win",
         {Utf16("BELVARESCOAUTHORAnn"), Utf16("BELVARESCODESCRIPTIONlake")},
         "mine",
         "me",
         "mine",
         "me"},
        {"first non-empty fills",
         {Utf16("BELVARESCODESCRIPTION"), Utf16("BELVARESCODESCRIPTIONsecond"),
          Utf16("BELVARESCODESCRIPTIONthird")},
         "",
         "",
         "second",
         ""},
        {"odd byte count", {Utf16("BELVARESCOAUTHORAnn") + "x"}, "", "", "", "Ann"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("m.jpg");
        ASSERT_TRUE(testsupport::WriteFile(path, WithMarkers(plain, c.markers)));
        auto image = fixtures::RecordFor(path);
        image->SetDescription(c.heldDescription);
        image->SetAuthor(c.heldAuthor);
        ASSERT_TRUE(image->LoadThumbnail());
        EXPECT_EQ(image->GetDescription(), c.description);
        EXPECT_EQ(image->GetAuthor(), c.author);
    }
}

TEST_F(JpegTest, OverlongTextsAreCutToWhatAMarkerHolds) {
    const QString description(40000, QChar('d'));
    const QString author(40000, QChar('a'));
    const std::string path = Save("long.jpg", description, author);
    const auto markers = fixtures::App7Markers(testsupport::ReadFile(path));
    ASSERT_EQ(markers.size(), 2u);
    // The length field allows 65533 bytes after itself, and whole UTF-16 units bring that down to
    // 65532. The 42-byte prefix leaves 65490 bytes, or 32745 characters, for the description, and
    // the 32-byte one leaves 32750 for the author; 40000 exceeds both.
    EXPECT_EQ(markers[0].size(), 65532u);
    EXPECT_EQ(markers[1].size(), 65532u);
    auto read = fixtures::RecordFor(path);
    ASSERT_TRUE(read->LoadThumbnail());
    EXPECT_EQ(read->GetDescription().size(), JPGImage::kMaxDescriptionLength);
    EXPECT_EQ(read->GetAuthor().size(), JPGImage::kMaxAuthorLength);
}

TEST_F(JpegTest, ThumbnailSizes) {
    struct Case {
        // The longer side becomes 50 and the other follows, cut to a whole number but at least 1:
        // 480 × 50 / 640 = 37.5 gives 37, and 10 × 50 / 4000 gives 1. A picture already within 50
        // × 50, such as 30 × 20, is not enlarged.
        int w, h, thumbW, thumbH;
    } cases[] = {{100, 100, 50, 50}, {640, 480, 50, 37}, {30, 20, 30, 20}, {4000, 10, 50, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const std::string path = Make("t.jpg", c.w, c.h);
        auto image = fixtures::RecordFor(path);
        ASSERT_TRUE(image->LoadThumbnail());
        EXPECT_EQ(image->m_pixels->thumbWidth, c.thumbW);
        EXPECT_EQ(image->m_pixels->thumbHeight, c.thumbH);
        EXPECT_EQ(image->m_pixels->sourceWidth, c.w);
        EXPECT_EQ(image->m_pixels->sourceHeight, c.h);
        EXPECT_EQ(image->m_fileSize, int32_t(testsupport::ReadFile(path).size()));
        EXPECT_TRUE(image->m_thumbnailLoaded);
    }
}

TEST_F(JpegTest, PictureReductionWithTheLimits) {
    struct Case {
        // The d in the row notes is the wanted divisor, and these cases decode at the largest
        // power of two not above it: 3 gives 1/2 and 9 gives 1/8. Sides round up, so 750 / 4 =
        // 187.5 gives 188 and 2050 / 8 = 256.25 gives 257.
        int w, h, maxW, maxH, outW, outH;
    } cases[] = {
        {2048, 1536, 640, 480, 512, 384},  // d = 4
        {700, 400, 640, 480, 700, 400},    // fewer pixels than 641 × 481: not reduced
        {1500, 1100, 640, 480, 750, 550},  // d = 3 decodes at 1/2, not 3/8
        {1000, 750, 320, 240, 250, 188},   // d = 4, rounded up
        {2048, 1536, 65535, 65535, 2048, 1536}, {2050, 100, 250, 50, 257, 13},  // d = 9: 1/8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.maxW << "x" << c.maxH);
        auto image = fixtures::RecordFor(Make("p.jpg", c.w, c.h));
        ASSERT_TRUE(image->LoadPicture(c.maxW, c.maxH));
        EXPECT_EQ(image->m_pixels->width, c.outW);
        EXPECT_EQ(image->m_pixels->height, c.outH);
        EXPECT_EQ(image->m_pixels->stride, platform::Bitmap::StrideFor(size_t(c.outW)));
        EXPECT_TRUE(image->m_loaded);
        EXPECT_FALSE(image->m_modified);
    }
}

TEST_F(JpegTest, SavedPixelsComeBackInBlueGreenRedOrder) {
    g_jpegQuality = 2;
    const std::string path = Save("rt.jpg", "", "", 64, 48);
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    EXPECT_LE(fixtures::MaxDifference(*image->m_pixels->bitmap, *fixtures::Smooth(64, 48)), 8);
    g_jpegQuality = 1;
}

TEST_F(JpegTest, QualitySettingChangesTheEncoding) {
    // Saves the same picture under one setting and returns the file size, so only the quality can
    // change the result. The calls share q.jpg, so the size is taken before the next save
    // overwrites it.
    auto sizeAt = [&](int32_t quality) {
        g_jpegQuality = quality;
        const std::string path = dir.file("q.jpg");
        auto image = fixtures::RecordFor(path);
        fixtures::GivePicture(*image, fixtures::Pattern(64, 64));
        EXPECT_TRUE(image->SavePicture());
        return testsupport::ReadFile(path).size();
    };
    const size_t low = sizeAt(0), normal = sizeAt(1), best = sizeAt(2), other = sizeAt(7);
    g_jpegQuality = 1;
    EXPECT_LT(low, normal);
    EXPECT_LT(normal, best);
    EXPECT_GT(other, normal);  // the library's 75
    EXPECT_LT(other, best);
}

// A progressive header that claims 60000 × 60000 needs a coefficient buffer of many gigabytes.
TEST_F(JpegTest, HugeProgressiveHeaderFailsCleanly) {
    std::string bytes = testsupport::ReadFile(Make("small.jpg", 16, 16, true));
    // FF C2 starts the progressive frame header. Two length bytes and the precision follow, then
    // the height at offset 5 and the width at 7, both high byte first. 60000 is EA 60.
    const size_t sof = bytes.find("\xFF\xC2");
    ASSERT_NE(sof, std::string::npos);
    for (size_t at : {sof + 5, sof + 7}) {
        bytes[at] = char(60000 >> 8);
        bytes[at + 1] = char(60000 & 0xff);
    }
    const std::string path = dir.file("huge-progressive.jpg");
    ASSERT_TRUE(testsupport::WriteFile(path, bytes));
    auto image = fixtures::RecordFor(path);
    EXPECT_FALSE(image->LoadThumbnail());
    // Set again so that the false checked below comes from LoadPicture and not from the thumbnail
    // load before it.
    image->m_exists = true;
    EXPECT_FALSE(image->LoadPicture(65535, 65535));
    EXPECT_FALSE(image->m_exists);
}

// Thousands of scans would each be decoded over the whole picture.
TEST_F(JpegTest, TooManyScansAreRefused) {
    const std::string bytes = testsupport::ReadFile(Make("prog.jpg", 64, 64, true));
    // The piece from the last scan header up to the end marker is one whole scan. It is appended
    // 2000 times to the file without its end marker, which is then put back.
    const size_t lastScan = bytes.rfind("\xFF\xDA");
    const size_t end = bytes.rfind("\xFF\xD9");
    ASSERT_LT(lastScan, end);
    std::string many = bytes.substr(0, end);
    for (int i = 0; i < 2000; ++i) many += bytes.substr(lastScan, end - lastScan);
    many += "\xFF\xD9";
    const std::string path = dir.file("many-scans.jpg");
    ASSERT_TRUE(testsupport::WriteFile(path, many));
    auto image = fixtures::RecordFor(path);
    EXPECT_FALSE(image->LoadThumbnail());

    // The untouched progressive file must still load, which shows that the refusal comes from the
    // added scans and not from the format.
    auto normal = fixtures::RecordFor(dir.file("prog.jpg"));
    EXPECT_TRUE(normal->LoadThumbnail());
}

// A file cut short shows what it holds; the rows it lacks stay black (a single-scan file is not
// decoded on from filler).
TEST_F(JpegTest, TruncatedFileShowsItsFirstRows) {
    const std::string bytes = testsupport::ReadFile(Make("whole.jpg", 64, 256));
    const std::string path = dir.file("cut.jpg");
    ASSERT_TRUE(testsupport::WriteFile(path, bytes.substr(0, bytes.size() / 2)));
    auto image = fixtures::RecordFor(path);
    ASSERT_TRUE(image->LoadPicture(65535, 65535));
    const platform::Bitmap& b = *image->m_pixels->bitmap;
    ASSERT_EQ(b.Height(), 256);
    auto original = fixtures::Smooth(64, 256);
    for (int x = 0; x < 3 * 64; ++x) EXPECT_NEAR(b.Row(0)[x], original->Row(0)[x], 8);
    for (int x = 0; x < 3 * 64; ++x) EXPECT_EQ(b.Row(255)[x], 0);
}

TEST_F(JpegTest, PictureTooLargeForTheBitmapLimitFails) {
    auto image = fixtures::RecordFor(Make("big.jpg", 400, 300));
    // At three bytes a pixel the picture needs at least 360000 bytes, well over the limit of
    // 100000. The file is made before the limit drops and the limit is restored before the checks,
    // so only the load meets it.
    const size_t limit = platform::Bitmap::AllocationLimit();
    platform::Bitmap::SetAllocationLimit(100000);
    EXPECT_FALSE(image->LoadPicture(65535, 65535));
    platform::Bitmap::SetAllocationLimit(limit);
    EXPECT_FALSE(image->m_exists);
    EXPECT_EQ(image->m_pixels->bitmap, nullptr);
}

}  // namespace
