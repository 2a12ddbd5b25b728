#include "album/PicturePrefetch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "AlbumTestSupport.h"
#include "JpegFixture.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/gdi/Bitmap.h"
#include "platform/ui/ScriptedUi.h"

using namespace albumtest;

namespace {

class PicturePrefetchTest : public DeviceRootTest {
protected:
    void Picture(const std::string& relative) {
        MakeFolder("P");
        std::vector<uint8_t> rgb(size_t(120) * 90 * 3, 77);
        ASSERT_TRUE(fixture::WriteJpegFile(Host(relative), 120, 90, rgb.data(), 120 * 3, fixture::PixelOrder::Rgb));
    }
    struct Limits : PictureLimits {
        int MaxPictureWidth() const override { return 65535; }
        int MaxPictureHeight() const override { return 65535; }
    } limits;
    // The album of P/a.jpg, with the picture being decoded ahead at the limits above.
    void AlbumDecodedAhead(PicturePrefetch& prefetch, COvViewDoc& album) {
        prefetch.Start(Device("P/a.jpg"), 65535, 65535);
        album.SetPictureLimits(&limits);
        album.SetPicturePrefetch(&prefetch);
        album.AddPicture(QStringLiteral("a.jpg"), Device("P"), "jpg");
    }
};

// The picture decoded ahead is the one the album shows: gone from the disk by then, it still shows.
TEST_F(PicturePrefetchTest, TheAlbumTakesThePictureDecodedAhead) {
    Picture("P/a.jpg");
    PicturePrefetch prefetch;
    COvViewDoc album;
    AlbumDecodedAhead(prefetch, album);
    album.AddPicture(QStringLiteral("a.jpg"), Device("P"), "jpg");
    ASSERT_TRUE(album.EnsurePictureLoaded(0));  // waits for the worker, then the file may go
    std::filesystem::remove(Host("P/a.jpg"));
    const Image& first = *album.GetPictures()[0];
    EXPECT_TRUE(first.m_loaded);
    EXPECT_EQ(first.m_pixels->width, 120);
    EXPECT_EQ(first.m_pixels->height, 90);
    // Taken once: the second record of the same file decodes by itself, and finds no file now.
    album.EnsurePictureLoaded(1);
    EXPECT_FALSE(album.GetPictures()[1]->m_loaded);
}

TEST_F(PicturePrefetchTest, OtherLimitsOrAnotherFileDecodeAsUsual) {
    Picture("P/a.jpg");
    Picture("P/b.jpg");
    PicturePrefetch prefetch;
    prefetch.Start(Device("P/a.jpg"), 60, 45);
    Image b;
    b.SetLocation(QStringLiteral("b.jpg"), Device("P"));
    EXPECT_FALSE(prefetch.TakeInto(b, 60, 45));
    auto a = Image::CreateForFile(QStringLiteral("a.jpg"), Device("P"), QStringLiteral("jpg"));
    EXPECT_FALSE(prefetch.TakeInto(*a, 800, 600));
    EXPECT_TRUE(prefetch.TakeInto(*a, 60, 45));
    EXPECT_TRUE(a->m_loaded);
    EXPECT_LE(a->m_pixels->width, 61);
}

// Decoded ahead for a view a quarter of its size, the copy goes to a caller that takes one, with the
// picture's own size; one that needs the whole picture decodes it itself.
TEST_F(PicturePrefetchTest, ACopyForTheViewGoesOnlyWhereOneIsTaken) {
    Picture("P/a.jpg");
    auto a = Image::CreateForFile(QStringLiteral("a.jpg"), Device("P"), QStringLiteral("jpg"));
    for (const bool takesCopy : {true, false}) {
        SCOPED_TRACE(takesCopy);
        PicturePrefetch prefetch;
        prefetch.Start(Device("P/a.jpg"), 65535, 65535, QSize(30, 30));
        PixelBuffer shown;
        EXPECT_EQ(prefetch.TakeInto(*a, 65535, 65535, takesCopy ? &shown : nullptr), takesCopy);
        EXPECT_FALSE(a->m_loaded) << "the record never holds the copy";
        EXPECT_FALSE(a->m_pixels->bitmap);
        if (!takesCopy) continue;
        EXPECT_EQ(shown.width, 120);
        EXPECT_EQ(shown.height, 90);
        ASSERT_TRUE(shown.bitmap);
        EXPECT_EQ(shown.bitmap->Width(), 30);
        EXPECT_EQ(a->m_pixels->sourceWidth, 120);
    }
}

// A picture too large to hold fails on the worker: the record takes that failure instead of decoding
// again, and the one message box comes from the interface thread.
TEST_F(PicturePrefetchTest, AFailureOnTheWorkerIsTheRecordsAndToldOnce) {
    Picture("P/a.jpg");
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    const size_t limit = platform::Bitmap::AllocationLimit();
    platform::Bitmap::SetAllocationLimit(1024);
    PicturePrefetch prefetch;
    COvViewDoc album;
    AlbumDecodedAhead(prefetch, album);
    album.EnsurePictureLoaded(0);
    platform::Bitmap::SetAllocationLimit(limit);
    platform::ui::SetUi(nullptr);
    const Image& record = *album.GetPictures()[0];
    EXPECT_FALSE(record.m_loaded);
    EXPECT_FALSE(record.m_exists);
    EXPECT_EQ(record.m_loadError, platform::ErrorCode::NotEnoughMemory);
    EXPECT_EQ(ui.callsOf(platform::ui::ScriptedUi::Kind::MessageBox).size(), 1u);
}

}  // namespace
