#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "CoreFixtures.h"
#include "OpsTestPictures.h"
#include "core/JPGImage.h"
#include "core/RecordPool.h"
#include "core/Reduction.h"
#include "core/TIFImage.h"
#include "core/TextArchive.h"
#include "platform/fs/HostFiles.h"
#include "support/TestSupport.h"

namespace {

// An archive held in memory: writing adds at the back and reading takes from the front, so texts
// come back in the order they were stored. One object serves both directions once storing is
// flipped. Reading from an empty queue returns false, as a truncated file would.
class MemoryArchive : public TextArchive {
public:
    bool storing = true;
    std::deque<QString> texts;
    bool IsStoring() const override { return storing; }
    bool ReadText(QString& text) override {
        if (texts.empty()) return false;
        text = texts.front();
        texts.pop_front();
        return true;
    }
    bool WriteText(const QString& text) override {
        texts.push_back(text);
        return true;
    }
};

TEST(RecordTest, ClassFollowsTheExtension) {
    struct Case {
        const char* extension;
        const char* className;
        const char* type;
        int schema;
    } cases[] = {{"JPG", "JPGImage", "jpg", 3},   {"jpeg", "JPGImage", "jpeg", 3},
                 {"Tiff", "TIFImage", "tiff", 3}, {"tif", "TIFImage", "tif", 3},
                 {"png", "Image", "png", 2},      {"gif", "Image", "gif", 2},
                 {"bmp", "Image", "bmp", 2},      {"", "Image", "", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extension);
        // The class is picked whatever the letter case, and SetType then keeps the type in lower
        // case: "Tiff" gives a TIFImage whose type is "tiff". Types without a class of their own,
        // and the empty one, fall back to Image.
        auto image = Image::CreateImageForType(QString::fromLatin1(c.extension));
        image->SetType(QString::fromLatin1(c.extension));
        EXPECT_STREQ(image->ClassName(), c.className);
        EXPECT_EQ(image->GetType(), QString::fromLatin1(c.type));
        EXPECT_EQ(image->Schema(), c.schema);
    }
}

TEST(RecordTest, SerializeKeepsTheFiveTextsOnly) {
    JPGImage stored;
    stored.SetLocation("a.jpg", "\\tmp\\x");
    stored.SetType("jpg");
    stored.SetDescription("line one\nline two");
    stored.SetAuthor("Ann");
    // These are moved off their defaults so that the exact comparison of texts would show them if
    // Serialize wrote them out.
    stored.m_exists = stored.m_loaded = stored.m_thumbnailLoaded = stored.m_modified = true;
    stored.m_fileSize = 1234;
    MemoryArchive archive;
    ASSERT_TRUE(stored.Serialize(archive));
    EXPECT_EQ(archive.texts, (std::deque<QString>{"a.jpg", "\\tmp\\x", "jpg", "line one\nline two", "Ann"}));

    archive.storing = false;
    JPGImage read;
    ASSERT_TRUE(read.Serialize(archive));
    EXPECT_EQ(read.GetPath(), QString("\\tmp\\x\\a.jpg"));
    EXPECT_EQ(read.GetType(), QString("jpg"));
    EXPECT_EQ(read.GetDescription(), QString("line one\nline two"));
    EXPECT_EQ(read.GetAuthor(), QString("Ann"));
    EXPECT_FALSE(read.m_exists || read.m_loaded || read.m_thumbnailLoaded || read.m_modified);
    EXPECT_EQ(read.m_fileSize, 0);
    EXPECT_EQ(read.m_pixels->width, 0);
    EXPECT_EQ(read.m_pixels->bitmap, nullptr);

    Image truncated;
    // Two texts of the five: the third read fails, and Serialize has to pass that on.
    archive.texts = {"only", "two"};
    EXPECT_FALSE(truncated.Serialize(archive));
}

TEST(RecordTest, MissingFileFailsOnceThenAtOnce) {
    testsupport::TempDir dir;
    for (const char* name : {"gone.jpg", "gone.tif", "gone.gif"}) {
        SCOPED_TRACE(name);
        auto image = fixtures::RecordFor(dir.file(name));
        EXPECT_FALSE(image->LoadThumbnail());
        EXPECT_FALSE(image->m_exists);
        // Even once the file appears, nothing is tried until the album re-checks it.
        ASSERT_TRUE(testsupport::WriteFile(dir.file(name), "x"));
        EXPECT_FALSE(image->LoadThumbnail());
        EXPECT_FALSE(image->LoadPicture(640, 480));
        EXPECT_FALSE(image->m_thumbnailLoaded);
    }
}

TEST(RecordTest, FailedPictureLoadMarksTheRecordMissing) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir.file("junk.jpg"), "not a picture"));
    auto image = fixtures::RecordFor(dir.file("junk.jpg"));
    // The record is given a picture first, to show that a failed load also drops what was held
    // before, along with its unsaved changes.
    fixtures::GivePicture(*image, fixtures::Pattern(4, 4));
    image->m_modified = true;
    EXPECT_FALSE(image->LoadPicture(640, 480));
    EXPECT_FALSE(image->m_exists || image->m_loaded || image->m_modified);
    EXPECT_EQ(image->m_pixels->bits, nullptr);
}

// A decode that fails leaves its cause on the record (for the view to say) and in the log line; a file
// that cannot be read is not called damaged.
TEST(RecordTest, AFailedLoadKeepsItsCauseAndLogsIt) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir.file("junk.jpg"), "not a picture"));
    ASSERT_TRUE(fixtures::WriteJpeg(dir.file("locked.jpg"), *fixtures::Smooth(64, 48)));
    ASSERT_TRUE(fixtures::WriteJpeg(dir.file("big.jpg"), *fixtures::Smooth(64, 48)));
    struct Case {
        const char* name;
        platform::ErrorCode cause;
        const char* logged;
    } cases[] = {
        {"junk.jpg", platform::ErrorCode::InvalidParameter, "cannot decode the picture of "},
        {"gone.jpg", platform::ErrorCode::FileNotFound, "The system cannot find the file specified."},
        {"locked.jpg", platform::ErrorCode::AccessDenied, "Access is denied. (EACCES: Permission denied)"},
        {"big.jpg", platform::ErrorCode::NotEnoughMemory, "Not enough storage is available"},
    };
    static QStringList logged;
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { logged << m; });
    const size_t limit = platform::Bitmap::AllocationLimit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        auto image = fixtures::RecordFor(dir.file(c.name));
        platform::fs::host::detail::SetUnreadableForTesting({dir.file("locked.jpg")});
        if (std::string(c.name) == "big.jpg") platform::Bitmap::SetAllocationLimit(1000);
        EXPECT_FALSE(image->LoadPicture(640, 480));
        platform::Bitmap::SetAllocationLimit(limit);
        platform::fs::host::detail::SetUnreadableForTesting({});
        EXPECT_EQ(image->m_loadError, c.cause);
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0].contains(QString::fromStdString(dir.file(c.name))));
        EXPECT_TRUE(logged[0].contains(QLatin1String(c.logged))) << logged[0].toStdString();
    }
    qInstallMessageHandler(before);
}

// A record made for a file holds no pixel buffer until one is asked for; the first ask makes it
// once, however many threads ask at the same moment, and every later one gets that buffer.
TEST(RecordTest, ThePixelBufferIsMadeOnceWhenFirstAskedFor) {
    const auto record = Image::CreateForFile(QStringLiteral("a.jpg"), QStringLiteral("\\F"), QStringLiteral("jpg"));
    EXPECT_FALSE(record->m_pixels.Made());
    EXPECT_EQ(record->m_pixels->width, 0);
    EXPECT_TRUE(record->m_pixels.Made());
    for (int round = 0; round < 50; ++round) {
        Image image;
        PixelBuffer* seen[4] = {};
        std::vector<std::thread> threads;
        for (PixelBuffer*& s : seen) threads.emplace_back([&image, &s] { s = image.m_pixels.get(); });
        for (std::thread& t : threads) t.join();
        for (PixelBuffer* s : seen) ASSERT_EQ(s, image.m_pixels.get());
    }
}

// The longer side becomes 50 and the other is scaled and truncated: 160 × 120 gives 120 * 50 / 160
// = 37. A side is kept at 1 or more, as with 1 × 400, where 50 / 400 would give 0. Pictures that
// already fit, such as 30 × 20, are not enlarged.
TEST(RecordTest, FitThumbnailSizes) {
    struct Case {
        int w, h, fittedW, fittedH;
    } cases[] = {{160, 120, 50, 37}, {30, 20, 30, 20}, {1, 400, 1, 50},    {400, 1, 50, 1},
                 {50, 50, 50, 50},   {51, 51, 50, 50}, {100, 100, 50, 50}, {120, 160, 37, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Image image;
        image.m_pixels->SetThumbnail(fixtures::Pattern(c.w, c.h));
        image.FitThumbnail();
        EXPECT_EQ(image.m_pixels->thumbWidth, c.fittedW);
        EXPECT_EQ(image.m_pixels->thumbHeight, c.fittedH);
        EXPECT_EQ(image.m_pixels->thumbStride, platform::Bitmap::StrideFor(size_t(c.fittedW)));
        // thumbBits points into the bitmap, so it has to be set again when the bitmap is replaced.
        EXPECT_EQ(image.m_pixels->thumbBits, image.m_pixels->thumbBitmap->Bits());
    }
}

TEST(RecordTest, FitThumbnailSamplesNearestPixels) {
    Image image;
    image.m_pixels->SetThumbnail(fixtures::Pattern(100, 100));
    image.FitThumbnail();
    const uint8_t* p = image.m_pixels->thumbBitmap->Row(3) + 3 * 7;
    EXPECT_EQ(p[0], 14);  // x = 7 * 100 / 50
    EXPECT_EQ(p[1], 6);   // y = 3 * 100 / 50
    // Red in the pattern is x + 3y at the sampled source pixel (14, 6), hence 14 + 3 * 6.
    EXPECT_EQ(p[2], uint8_t(14 + 18));
}

TEST(RecordTest, FitThumbnailKeepsTheOldOneWhenNoBitmapCanBeMade) {
    Image image;
    image.m_pixels->SetThumbnail(fixtures::Pattern(160, 120));
    const size_t limit = platform::Bitmap::AllocationLimit();
    // The limit is shared by the whole process, so the pattern is made before it drops to 0, and
    // the old value is put back before anything is checked.
    platform::Bitmap::SetAllocationLimit(0);
    image.FitThumbnail();
    platform::Bitmap::SetAllocationLimit(limit);
    EXPECT_EQ(image.m_pixels->thumbWidth, 160);
    EXPECT_EQ(image.m_pixels->thumbHeight, 120);
}

TEST(RecordTest, ReleasePictureDropsThePictureAndItsChanges) {
    Image image;
    fixtures::GivePicture(image, fixtures::Pattern(8, 8));
    image.m_pixels->SetThumbnail(fixtures::Pattern(4, 4));
    image.m_modified = true;
    image.ReleasePicture();
    EXPECT_FALSE(image.m_loaded || image.m_modified);
    EXPECT_EQ(image.m_pixels->bits, nullptr);
    EXPECT_EQ(image.m_pixels->width, 0);
    EXPECT_NE(image.m_pixels->thumbBits, nullptr);
}

TEST(RecordTest, GifCannotBeSavedUnderItsOwnType) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir.file("a.gif"), "GIF89a"));
    auto image = fixtures::RecordFor(dir.file("a.gif"));
    fixtures::GivePicture(*image, fixtures::Pattern(5, 2));
    image->m_modified = true;
    EXPECT_FALSE(image->SavePicture());
    // A refused save must change nothing: the picture stays loaded and still counts as modified,
    // so the edit is not taken for saved.
    EXPECT_TRUE(image->m_exists && image->m_loaded && image->m_modified);
    EXPECT_EQ(testsupport::ReadFile(dir.file("a.gif")), "GIF89a");
}

// A save is what the encoding did: a file written whose thumbnail cannot be read back is saved.
TEST(RecordTest, SaveReportsTheWrittenFileEvenWhenItsThumbnailFails) {
    testsupport::TempDir dir;
    auto image = fixtures::RecordFor(dir.file("a.bmp"));
    fixtures::GivePicture(*image, fixtures::Pattern(5, 2));
    {
        // The picture was made before this limit applies, so writing can go ahead; reading the
        // thumbnail back needs a new bitmap and fails.
        opstest::AllocationLimit limit(1);
        EXPECT_TRUE(image->SavePicture());
    }
    EXPECT_EQ(testsupport::ReadFile(dir.file("a.bmp")).size(), 86u);
    EXPECT_FALSE(image->m_thumbnailLoaded);
    EXPECT_TRUE(image->m_loaded);
}

// Only a picture held whole goes back over its own file, and only where there is a writer for it.
TEST(RecordTest, SavingInPlaceNeedsAWriterAndThePictureWhole) {
    testsupport::TempDir dir;
    struct Case {
        const char* name;
        bool reduced;
        bool inPlace;
    } cases[] = {{"a.jpg", false, true}, {"a.jpg", true, false},  {"a.tif", false, true}, {"a.bmp", false, true},
                 {"a.bmp", true, false}, {"a.gif", false, false}, {"a.png", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.reduced ? " reduced" : ""));
        // No file is written here, so the answer comes from the type and m_reduced. Saving a
        // reduced picture over its own file would lose the full-size original.
        auto image = fixtures::RecordFor(dir.file(c.name));
        image->m_reduced = c.reduced;
        EXPECT_EQ(image->CanSaveInPlace(), c.inPlace);
    }
}

TEST(RecordTest, SaveAsMovesThePictureOnSuccess) {
    testsupport::TempDir dir;
    auto old = fixtures::RecordFor(dir.file("a.gif"));
    fixtures::GivePicture(*old, fixtures::Pattern(5, 2));
    old->m_pixels->SetThumbnail(fixtures::Pattern(5, 2));
    old->m_thumbnailLoaded = true;
    old->m_modified = true;
    old->SetAuthor("Ann");
    const uint8_t* bits = old->m_pixels->bits;
    auto target = fixtures::RecordFor(dir.file("b.bmp"));
    ASSERT_TRUE(Image::SaveAs(*old, *target));
    // The same address shows that the pixels were moved and not copied, which leaves the old
    // record without a bitmap.
    EXPECT_EQ(target->m_pixels->bits, bits);
    EXPECT_EQ(target->GetAuthor(), QString("Ann"));
    EXPECT_TRUE(target->m_loaded && target->m_thumbnailLoaded && target->m_exists);
    EXPECT_FALSE(target->m_modified);
    EXPECT_EQ(target->m_fileSize, 86);
    EXPECT_EQ(old->m_pixels->bitmap, nullptr);
}

// The target's folder does not exist, so the file cannot be written. The old record must end up
// with its own buffers, at the same addresses. Its thumbnail is 3 × 1 and not 5 × 2, so that
// mixing up picture and thumbnail would show.
TEST(RecordTest, FailedSaveAsLeavesTheOldRecordAsItWas) {
    testsupport::TempDir dir;
    auto old = fixtures::RecordFor(dir.file("a.gif"));
    fixtures::GivePicture(*old, fixtures::Pattern(5, 2));
    old->m_pixels->SetThumbnail(fixtures::Pattern(3, 1));
    const uint8_t* bits = old->m_pixels->bits;
    const uint8_t* thumb = old->m_pixels->thumbBits;
    auto target = fixtures::RecordFor(dir.file("missing-folder/b.jpg"));
    EXPECT_FALSE(Image::SaveAs(*old, *target));
    EXPECT_EQ(old->m_pixels->bits, bits);
    EXPECT_EQ(old->m_pixels->thumbBits, thumb);
    EXPECT_EQ(old->m_pixels->width, 5);
    EXPECT_EQ(old->m_pixels->thumbWidth, 3);
    EXPECT_EQ(target->m_pixels->bitmap, nullptr);
}

TEST(ReductionTest, Rules) {
    using namespace reduction;
    // Worked examples with the 640 × 480 setting (limits 641 × 481).
    EXPECT_EQ(JpegPictureDenom(2048, 1536, 641, 481), 4u);
    EXPECT_EQ(JpegScaledSize(2048, 4), 512u);
    EXPECT_EQ(JpegPictureDenom(700, 400, 641, 481), 1u);
    // 1600 / 641 is 2 in whole numbers and the divisor is one more, 3, which the TIFF rule rounds
    // up to 4.
    EXPECT_EQ(TiffFactor(Divisor(1600, 1200, 641, 481)), 4u);
    EXPECT_EQ(Divisor(800, 600, 641, 481), 2u);
    // The setting off: 65536 × 65536 wraps to 0 in 32 bits, which still means no reduction.
    EXPECT_EQ(JpegPictureDenom(65500, 65500, 65536, 65536), 1u);
    EXPECT_EQ(TiffThumbnailFactor(640, 480), 4u);
    EXPECT_EQ(JpegThumbnailDenom(100, 100), 1u);
    EXPECT_EQ(JpegThumbnailDenom(640, 480), 7u);

    // TIFF rounds the divisor up to a power of two and JPEG rounds it down, both stopping at 8: 3
    // becomes 4 and 2, 7 becomes 8 and 4, 40 becomes 8 for both.
    struct Case {
        uint32_t d, tiff, jpeg;
    } cases[] = {{1, 1, 1}, {2, 2, 2}, {3, 4, 2}, {4, 4, 4}, {5, 8, 4}, {7, 8, 4}, {8, 8, 8}, {40, 8, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(TiffFactor(c.d), c.tiff);
        EXPECT_EQ(JpegScale(c.d), c.jpeg);
    }
    EXPECT_EQ(JpegScaledSize(227, 8), 29u);    // rounded up
    EXPECT_EQ(Divisor(100, 100, 0, 0), 101u);  // a limit of 0 counts as 1
}

}  // namespace

// Enough records to pass from ordinary slabs to huge-page ones: every block distinct, inside one slab,
// intact after its neighbours were written, and reused once freed.
TEST(RecordPoolTest, ManyRecordsStayApartAcrossSlabKinds) {
    constexpr size_t kSize = 304, kCount = 60000;  // about 18 MiB
    std::vector<unsigned char*> blocks;
    for (size_t i = 0; i < kCount; ++i) {
        auto* b = static_cast<unsigned char*>(recordpool::Allocate(kSize));
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
        std::memset(b, int(i & 0xFF), kSize);
        blocks.push_back(b);
    }
    for (size_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(blocks[i][0], i & 0xFF) << i;
        ASSERT_EQ(blocks[i][kSize - 1], i & 0xFF) << i;
    }
    recordpool::Free(blocks.back(), kSize);
    void* again = recordpool::Allocate(kSize);
    EXPECT_NE(again, nullptr);
    blocks.back() = static_cast<unsigned char*>(again);
    for (unsigned char* b : blocks) recordpool::Free(b, kSize);
}
