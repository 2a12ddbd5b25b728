#include "album/ThumbnailPool.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "AlbumTestSupport.h"
#include "JpegFixture.h"
#include "album/OvViewDoc.h"
#include "album/ThumbnailBudget.h"
#include "album/ThumbnailSource.h"
#include "core/Image.h"

using namespace albumtest;

namespace {

class ThumbnailPoolTest : public DeviceRootTest {
protected:
    // A JPEG whose pixels depend on `seed`, so two pictures never share a thumbnail.
    void Picture(const std::string& name, int width, int height, int seed) {
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t((i * 7 + size_t(seed) * 40) % 251);
        ASSERT_TRUE(fixture::WriteJpegFile(Host("P/" + name), width, height, rgb.data(), size_t(width) * 3,
                                           fixture::PixelOrder::Rgb));
    }
    void SetUp() override {
        DeviceRootTest::SetUp();
        MakeFolder("P");
        MakeFolder("cache");
    }
    // Feeds and installs until the pool has nothing left, as the idle rounds do.
    static void RunUntilDone(ThumbnailPool& pool, COvViewDoc& album) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            pool.Install(album);
            if (!pool.Feed(album) && !pool.Busy()) return;
            QCoreApplication::processEvents();
        }
        ADD_FAILURE() << "the pool did not finish";
    }
    std::unique_ptr<ThumbnailPool> MakePool() {
        return std::make_unique<ThumbnailPool>(ThumbnailCache(Host("cache"), ThumbnailCache::kDefaultCap), nullptr, 3);
    }
    static const Image& Named(const COvViewDoc& album, const char* name) {
        for (const auto& p : album.GetPictures())
            if (p->m_name == QLatin1String(name)) return *p;
        static Image none;
        ADD_FAILURE() << name << " is not in the album";
        return none;
    }
    static std::vector<uint8_t> Pixels(const Image& picture) { return ThumbnailPixels(picture); }
};

TEST_F(ThumbnailPoolTest, WorkersMakeTheSameThumbnailsAsTheIdleRoundsAndTheCacheKeepsThem) {
    const int n = 12;
    // Widths run from 160 to 248 in steps of 8, so a result put into the wrong record shows in
    // sourceWidth too.
    for (int i = 0; i < n; ++i) Picture("p" + std::to_string(i) + ".jpg", 160 + 8 * i, 120, i);
    MakeFile("P/broken.jpg", "not a picture");
    COvViewDoc album;
    album.AddFolder(Device("P"), false);
    ASSERT_EQ(album.GetPictureCount(), n + 1);
    album.m_current = 5;
    auto pool = MakePool();
    RunUntilDone(*pool, album);

    // This album loads its thumbnails directly, without a pool. Rows are compared by index, which
    // relies on AddFolder listing the same folder in the same order both times.
    COvViewDoc reference;
    reference.AddFolder(Device("P"), false);
    for (int i = 0; i <= n; ++i) {
        SCOPED_TRACE(i);
        Image& made = *album.GetPictures()[size_t(i)];
        Image& direct = *reference.GetPictures()[size_t(i)];
        direct.LoadThumbnail();
        ASSERT_EQ(made.m_thumbnailLoaded, direct.m_thumbnailLoaded);
        EXPECT_EQ(made.m_exists, direct.m_exists);
        EXPECT_EQ(made.m_fileSize, direct.m_fileSize);
        EXPECT_EQ(made.m_pixels->sourceWidth, direct.m_pixels->sourceWidth);
        EXPECT_EQ(Pixels(made), Pixels(direct));
    }
    // There are n + 1 pictures but n cached files, as broken.jpg leaves none.
    EXPECT_EQ(QDir(QString::fromStdString(Host("cache"))).entryList({QStringLiteral("*.png")}).size(), n);
    // A picture whose bytes changed behind an unchanged time and size still comes from the cache: it
    // is not decoded again.
    struct stat before;
    // Read before the write below, which moves the modification time.
    ASSERT_EQ(::stat(Host("P/p3.jpg").c_str(), &before), 0);
    {
        // Opening for both reading and writing keeps the old contents, so zeros replace the middle
        // third and the size stays. The block closes the stream before the times are put back; a
        // later flush would change them again.
        std::fstream f(Host("P/p3.jpg"), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(before.st_size / 3);
        const std::string zeros(size_t(before.st_size / 3), '\0');
        f.write(zeros.data(), std::streamsize(zeros.size()));
    }
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, Host("P/p3.jpg").c_str(), times, 0), 0);
    COvViewDoc again;
    again.AddFolder(Device("P"), false);
    auto second = MakePool();
    RunUntilDone(*second, again);
    EXPECT_EQ(Pixels(Named(again, "p3.jpg")), Pixels(Named(album, "p3.jpg")));
    // A newer file is decoded again.
    const struct timespec later[2] = {before.st_atim, {before.st_mtim.tv_sec + 10, 0}};
    // The size is still the same, so the modification time, ten seconds later, is what tells the
    // cache that its entry is old.
    ASSERT_EQ(::utimensat(AT_FDCWD, Host("P/p3.jpg").c_str(), later, 0), 0);
    COvViewDoc third;
    third.AddFolder(Device("P"), false);
    auto pool3 = MakePool();
    RunUntilDone(*pool3, third);
    EXPECT_NE(Pixels(Named(third, "p3.jpg")), Pixels(Named(album, "p3.jpg")));
}

TEST_F(ThumbnailPoolTest, ThePicturesBesideTheCurrentOneTakeTheCacheAtOnceAsAJobWouldGiveIt) {
    for (int i = 0; i < 5; ++i) Picture("p" + std::to_string(i) + ".jpg", 160 + 8 * i, 120, i);
    COvViewDoc made;
    made.AddFolder(Device("P"), false);
    RunUntilDone(*MakePool(), made);
    // Not in the cache: it waits for its job, but its size is known at once.
    Picture("p2b.jpg", 200, 150, 9);

    COvViewDoc album;
    album.AddFolder(Device("P"), false);
    ASSERT_EQ(album.GetPictureCount(), 6);
    auto pool = MakePool();
    // In name order p2b sits between p2 and p3.
    ASSERT_EQ(album.GetPictures()[3]->m_name, QStringLiteral("p2b.jpg"));
    EXPECT_EQ(pool->TakeCachedNear(album, 3, 1), 2);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Image& record = *album.GetPictures()[size_t(i)];
        const bool taken = i == 2 || i == 4;
        EXPECT_EQ(record.m_thumbnailLoaded, taken);
        EXPECT_EQ(record.m_fileSize > 0, i >= 2 && i <= 4);
        if (taken) {
            const Image& fromJob = Named(made, record.m_name.toLatin1().constData());
            EXPECT_EQ(Pixels(record), Pixels(fromJob));
            EXPECT_EQ(record.m_fileSize, fromJob.m_fileSize);
        }
    }
    // Each record is looked for once; the jobs make the rest.
    EXPECT_EQ(pool->TakeCachedNear(album, 3, 1), 0);
    RunUntilDone(*pool, album);
    for (const auto& p : album.GetPictures()) EXPECT_TRUE(p->m_thumbnailLoaded) << p->m_name.toStdString();
}

TEST_F(ThumbnailPoolTest, WorkForPicturesThatLeftTheAlbumIsDropped) {
    for (int i = 0; i < 6; ++i) Picture("p" + std::to_string(i) + ".jpg", 64, 48, i);
    Picture("other.jpg", 200, 100, 9);
    COvViewDoc album;
    album.AddFolder(Device("P"), false);
    auto pool = MakePool();
    ASSERT_TRUE(pool->Feed(album));
    // The pictures go while their jobs run; a new record of another file takes their place.
    album.GetPictures().clear();
    album.AddPicture(QStringLiteral("other.jpg"), Device("P"), "jpg");
    RunUntilDone(*pool, album);
    const Image& other = *album.GetPictures()[0];
    ASSERT_TRUE(other.m_thumbnailLoaded);
    // The removed pictures were 64 wide, so 200 shows that none of their results landed in the new
    // record at row 0.
    EXPECT_EQ(other.m_pixels->sourceWidth, 200);
    EXPECT_FALSE(pool->Busy());
}

// Records that name the same file share one job and one thumbnail, wherever they are in the album,
// so a file added a thousand times costs what it costs once.
TEST_F(ThumbnailPoolTest, RecordsOfOneFileShareOneThumbnail) {
    Picture("same.jpg", 120, 90, 1);
    Picture("other.jpg", 90, 120, 2);
    COvViewDoc album;
    for (int i = 0; i < 3000; ++i) {
        album.AddPicture(QStringLiteral("same.jpg"), Device("P"), "jpg");
        if (i % 1000 == 500) album.AddPicture(QStringLiteral("other.jpg"), Device("P"), "jpg");
    }
    album.m_current = 1500;
    auto pool = MakePool();
    RunUntilDone(*pool, album);
    const uint8_t* same = Named(album, "same.jpg").m_pixels->thumbBits;
    const uint8_t* other = Named(album, "other.jpg").m_pixels->thumbBits;
    ASSERT_NE(same, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(same, other);
    for (const auto& p : album.GetPictures()) {
        ASSERT_TRUE(p->m_thumbnailLoaded);
        EXPECT_EQ(p->m_pixels->thumbBits, p->m_name == QLatin1String("same.jpg") ? same : other);
    }
    EXPECT_EQ(Named(album, "other.jpg").m_pixels->sourceWidth, 90);
    EXPECT_EQ(album.GetPictures().back()->m_pixels->sourceWidth, 120);
}

// Once every thumbnail is made, what the jobs freed goes back to the system: each worker's heap would
// otherwise keep its last decode at the scale taken (here 1024 x 768 before fitting, 2.4 MB a thread)
// for a job that may not come.
TEST_F(ThumbnailPoolTest, MemoryTheJobsFreedIsGivenBackOnceAllIsMade) {
    for (int i = 0; i < 6; ++i) Picture("p" + std::to_string(i) + ".jpg", 2048, 1536, i);
    COvViewDoc album;
    album.AddFolder(Device("P"), false);
    album.SetThumbnailBox(600);
    auto pool = MakePool();
    RunUntilDone(*pool, album);
    for (const auto& p : album.GetPictures()) ASSERT_EQ(p->m_pixels->thumbWidth, 600);
    const auto resident = [] {
        long pages = 0, held = 0;
        FILE* f = std::fopen("/proc/self/statm", "r");
        if (f && std::fscanf(f, "%ld %ld", &pages, &held) != 2) held = 0;
        if (f) std::fclose(f);
        return double(held) * double(sysconf(_SC_PAGESIZE));
    };
    const double before = resident();
    malloc_trim(0);
    EXPECT_LT(before - resident(), 1 << 20);
}

// Records the pictures whose thumbnails were installed, in order.
struct InstallOrder : CDocumentView {
    std::vector<int> indexes;
    void OnUpdate(CDocumentView*) override {}
    void OnPictureUpdate(CDocumentView*, int index) override { indexes.push_back(index); }
};

// The pictures on screen get their thumbnails first, and when the screen jumps to the end of the album
// the pictures shown there come next, after no more than the jobs already under way, not after
// everything in between.
TEST_F(ThumbnailPoolTest, ThePicturesShownComeFirstAndAJumpReordersTheWork) {
    const int n = 120;
    for (int i = 0; i < n; ++i) Picture("p" + std::to_string(1000 + i) + ".jpg", 32, 24, i);
    COvViewDoc album;
    album.AddFolder(Device("P"), false);
    ASSERT_EQ(album.GetPictureCount(), n);
    InstallOrder order;
    album.AddView(&order);
    album.SetShownPictures(40, 12);
    // One thread, so two jobs under way at most.
    ThumbnailPool pool(ThumbnailCache(Host("cache"), ThumbnailCache::kDefaultCap), nullptr, 1);
    const auto runUntil = [&](size_t installed) {
        QElapsedTimer clock;
        clock.start();
        while (order.indexes.size() < installed && clock.elapsed() < 20000) {
            pool.Install(album);
            pool.Feed(album);
            QCoreApplication::processEvents();
        }
    };
    const auto shownAmong = [&](size_t from, size_t to, int first, int count) {
        return std::count_if(order.indexes.begin() + long(from), order.indexes.begin() + long(to),
                             [&](int i) { return i >= first && i < first + count; });
    };
    runUntil(12);
    ASSERT_GE(order.indexes.size(), 12u);
    EXPECT_EQ(shownAmong(0, 12, 40, 12), 12) << ::testing::PrintToString(order.indexes);
    const size_t jump = order.indexes.size();
    album.SetShownPictures(108, 12);
    runUntil(jump + 14);
    ASSERT_GE(order.indexes.size(), jump + 14);
    EXPECT_EQ(shownAmong(jump, jump + 14, 108, 12), 12) << ::testing::PrintToString(order.indexes);
    RunUntilDone(pool, album);
    for (const auto& p : album.GetPictures()) EXPECT_TRUE(p->m_thumbnailLoaded);
    album.RemoveView(&order);
}

// A folder opened again: the cells shown that the cache holds have their thumbnails as soon as the
// grid tells which cells it shows, before any job or idle round, the same pixels and no decode; a
// file the cache lacks and the cells beyond wait for the jobs, and so does everything while jobs run.
TEST_F(ThumbnailPoolTest, TheCellsShownComeFromTheCacheAtOnceWhileNoJobRuns) {
    for (int i = 0; i < 10; ++i) Picture("p" + std::to_string(10 + i) + ".jpg", 64, 48, i);
    COvViewDoc first;
    first.AddFolder(Device("P"), false);
    RunUntilDone(*MakePool(), first);
    Picture("p12.jpg", 96, 72, 40);  // changed since: its entry no longer holds

    COvViewDoc album;
    album.AddFolder(Device("P"), false);
    ASSERT_EQ(album.GetPictureCount(), 10);
    auto pool = MakePool();
    album.SetThumbnailPool(pool.get());
    const uint64_t decoded = ThumbnailSource::Totals().decoded;
    album.SetShownPictures(0, 6);
    EXPECT_EQ(ThumbnailSource::Totals().decoded, decoded);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        const Image& picture = *album.GetPictures()[size_t(i)];
        EXPECT_EQ(picture.m_thumbnailLoaded, i < 6 && i != 2);
        if (picture.m_thumbnailLoaded) EXPECT_EQ(Pixels(picture), Pixels(*first.GetPictures()[size_t(i)]));
    }

    COvViewDoc busy;
    busy.AddFolder(Device("P"), false);
    auto busyPool = MakePool();
    busy.SetThumbnailPool(busyPool.get());
    busy.m_current = 9;
    ASSERT_TRUE(busyPool->Feed(busy));
    EXPECT_EQ(busyPool->TakeShownAtOnce(busy, 0, 6), 0);
    RunUntilDone(*busyPool, busy);
    RunUntilDone(*pool, album);
    for (const auto& p : album.GetPictures()) EXPECT_TRUE(p->m_thumbnailLoaded);
    busy.SetThumbnailPool(nullptr);
    album.SetThumbnailPool(nullptr);
}

// Install tells how many of its thumbnails landed in the cells shown, which alone want the grid
// repainted; with no cells told, every one counts.
TEST_F(ThumbnailPoolTest, InstallCountsTheThumbnailsThatLandOnScreen) {
    for (int i = 0; i < 9; ++i) Picture("p" + std::to_string(i) + ".jpg", 32, 24, i);
    for (const int shownCount : {3, 0}) {
        SCOPED_TRACE(shownCount);
        COvViewDoc album;
        album.AddFolder(Device("P"), false);
        album.SetShownPictures(2, shownCount);
        auto pool = MakePool();
        int installed = 0, shown = 0;
        QElapsedTimer clock;
        clock.start();
        while (installed < 9 && clock.elapsed() < 20000) {
            int onScreen = 0;
            installed += pool->Install(album, &onScreen);
            shown += onScreen;
            pool->Feed(album);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(installed, 9);
        EXPECT_EQ(shown, shownCount > 0 ? shownCount : 9);
    }
}

// A grid scrolled from one end of an album too large for the thumbnails' memory to the other: at no
// point do more records hold thumbnails than the window around the cells shown, the records keep
// everything but the pixels, a picture held decoded keeps its thumbnail, and cells seen before take
// theirs back from the cache before they are drawn, the same pixels, with no decode.
TEST_F(ThumbnailPoolTest, ThumbnailsHeldStayWithinTheBudgetWhileAGridScrollsEndToEnd) {
    const int n = 90, shown = 6, window = 24;
    for (int i = 0; i < n; ++i) Picture("p" + std::to_string(1000 + i) + ".jpg", 40, 30, i);
    COvViewDoc album;
    album.AddFolder(Device("P"), false);
    ASSERT_EQ(album.GetPictureCount(), n);
    album.GetThumbnailBudget().SetBytes(window * ThumbnailBudget::BytesFor(album.ThumbnailBox()));
    album.SetShownPictures(0, shown);
    ThumbnailPool pool(ThumbnailCache(Host("cache"), ThumbnailCache::kDefaultCap), nullptr, 2);
    album.SetThumbnailPool(&pool);
    const auto runUntilDone = [&] {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000) {
            pool.Install(album);
            album.KeepThumbnailsInBudget();
            if (!pool.Feed(album) && !pool.Busy()) return;
            QCoreApplication::processEvents();
        }
        ADD_FAILURE() << "the pool did not finish";
    };
    runUntilDone();
    const auto held = [&] { return ThumbnailBudget::Measure(album.GetPictures()).count; };
    EXPECT_EQ(held(), size_t(window));
    // Records the window has not reached hold no pixel buffer, letting go or not.
    EXPECT_FALSE(album.GetPictures()[n - 1]->m_pixels.Made());
    Image& first = *album.GetPictures()[0];
    first.SetDescription(QStringLiteral("kept"));
    const std::vector<uint8_t> firstPixels = Pixels(first);
    const int firstWidth = first.m_pixels->sourceWidth;
    Image& decoded = *album.GetPictures()[2];
    ASSERT_TRUE(decoded.LoadPicture(800, 600));
    size_t most = 0;
    for (int top = 0; top + shown <= n; top += shown) {
        album.SetShownPictures(top, shown);
        runUntilDone();
        most = std::max(most, held());
        for (int i = top; i < top + shown; ++i) ASSERT_TRUE(album.GetPictures()[size_t(i)]->m_thumbnailLoaded) << i;
    }
    // The window and the picture held decoded.
    EXPECT_LE(most, size_t(window) + 1);
    EXPECT_TRUE(decoded.m_thumbnailLoaded);
    EXPECT_FALSE(first.m_thumbnailLoaded);
    EXPECT_EQ(first.GetDescription(), QStringLiteral("kept"));
    EXPECT_EQ(first.m_pixels->sourceWidth, firstWidth);
    EXPECT_TRUE(first.m_exists);

    const uint64_t decodes = ThumbnailSource::Totals().decoded;
    album.SetShownPictures(0, shown);
    for (int i = 0; i < shown; ++i) EXPECT_TRUE(album.GetPictures()[size_t(i)]->m_thumbnailLoaded) << i;
    EXPECT_EQ(Pixels(first), firstPixels);
    runUntilDone();
    EXPECT_EQ(ThumbnailSource::Totals().decoded, decodes);
    EXPECT_LE(held(), size_t(window) + 1);

    // A jump away while jobs are under way: what they make stays out of the pictures the window left.
    album.SetShownPictures(45, shown);
    pool.Feed(album);
    album.SetShownPictures(0, shown);
    runUntilDone();
    for (int i = window; i < n; ++i) EXPECT_FALSE(album.GetPictures()[size_t(i)]->m_thumbnailLoaded) << i;

    // Pictures set aside (none is rated) are in no view: the few shown fit, the set-aside ones go.
    album.SetThumbnailPool(nullptr);
    album.ShowOnlyRated(1);
    ASSERT_EQ(album.GetPictureCount(), 0);
    album.KeepThumbnailsInBudget();
    for (const Image* aside : album.SetAsidePictures())
        EXPECT_EQ(aside->m_thumbnailLoaded, aside == &decoded) << aside->m_name.toStdString();
}

// Which pictures may hold thumbnails: the whole album where it fits, else a window around the centre,
// moved inside the album at its ends, never smaller than three times the cells shown.
TEST(ThumbnailBudgetTest, TheWindowCoversTheAlbumWhereItFitsElseTheCentre) {
    const size_t each = ThumbnailBudget::BytesFor(50);
    struct Case {
        int count, centre, shown;
        size_t thumbnails;  // the budget, in thumbnails of 50 pixels
        int first, end;
    } cases[] = {
        {100, 50, 10, 100, 0, 100}, {100, 50, 10, 40, 31, 71}, {100, 3, 10, 40, 0, 40},
        {100, 98, 10, 40, 60, 100}, {100, 50, 20, 10, 21, 81}, {100, 50, 0, 0, 49, 52},
        {0, 0, 0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>{c.count, c.centre, c.shown, int(c.thumbnails)}));
        const ThumbnailBudget budget(c.thumbnails * each);
        const ThumbnailBudget::Window w = budget.WindowFor(c.count, c.centre, c.shown, 50);
        EXPECT_EQ(w.first, c.first);
        EXPECT_EQ(w.end, c.end);
    }
    // A thumbnail at twice the box holds about four times the bytes, so a quarter as many fit.
    const ThumbnailBudget budget(400 * each);
    EXPECT_NEAR(budget.WindowFor(1000, 500, 1, 100).Size(), 100, 3);
}

}  // namespace
