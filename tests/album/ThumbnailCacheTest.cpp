#include "album/ThumbnailCache.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <filesystem>
#include <tuple>

#include "AlbumTestSupport.h"
#include "JpegFixture.h"
#include "core/Image.h"

using namespace albumtest;

namespace {

class ThumbnailCacheTest : public DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        MakeFolder("P");
        MakeFolder("cache");
    }
    std::unique_ptr<Image> Record(const char* name) {
        std::vector<uint8_t> rgb(size_t(160) * 120 * 3, 90);
        EXPECT_TRUE(fixture::WriteJpegFile(Host(std::string("P/") + name), 160, 120, rgb.data(), 160 * 3,
                                           fixture::PixelOrder::Rgb));
        return Image::CreateForFile(QString::fromLatin1(name), Device("P"), QStringLiteral("jpg"));
    }
    // Another record of a file already written: writing it again could move its time stamp on a second
    // and make every entry stale.
    std::unique_ptr<Image> Again(const char* name) {
        return Image::CreateForFile(QString::fromLatin1(name), Device("P"), QStringLiteral("jpg"));
    }
    QStringList CacheFiles() const {
        return QDir(QString::fromStdString(Host("cache"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    ThumbnailCache cache_{Host("cache"), ThumbnailCache::kDefaultCap};
};

// A forged entry with the right keys but the size of a photograph would be held for every record it
// matched: it is refused, and the next store makes a true one in its place.
TEST_F(ThumbnailCacheTest, AnEntryLargerThanAThumbnailIsRefusedAndMadeAgain) {
    auto made = Record("a.jpg");
    ASSERT_TRUE(made->LoadThumbnail());
    cache_.Store(*made);
    ASSERT_EQ(CacheFiles().size(), 1);
    const std::string entry = Host("cache/" + CacheFiles()[0].toStdString());
    QImage genuine(QString::fromStdString(entry));
    ASSERT_FALSE(genuine.isNull());
    auto fresh = Again("a.jpg");
    ASSERT_TRUE(cache_.Load(*fresh));  // the genuine entry is taken

    for (const QSize size : {QSize(4000, 3000), QSize(51, 10), QSize(10, 51)}) {
        SCOPED_TRACE(size.width());
        QImage forged(size, QImage::Format_RGB888);
        forged.fill(Qt::red);
        for (const QString& key : genuine.textKeys()) forged.setText(key, genuine.text(key));
        ASSERT_TRUE(forged.save(QString::fromStdString(entry), "PNG"));
        auto record = Again("a.jpg");
        EXPECT_FALSE(cache_.Load(*record));
        EXPECT_FALSE(record->m_thumbnailLoaded);
        cache_.Store(*made);
        EXPECT_EQ(QImage(QString::fromStdString(entry)).size(), genuine.size());
    }
}

// An entry gives back the very pixels and texts it was made from, texts long enough and not ASCII
// included; an entry as earlier versions wrote it (the texts of 40 characters and more deflated) still
// reads the same.
TEST_F(ThumbnailCacheTest, AnEntryKeepsPixelsAndTextsAndOlderEntriesStillRead) {
    const int w = 400, h = 300;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    uint32_t noise = 7;
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t((noise = noise * 1664525u + 1013904223u) >> 24);
    const std::string name = "a picture whose name alone is forty characters or more long.jpg";
    ASSERT_TRUE(fixture::WriteJpegFile(Host("P/" + name), w, h, rgb.data(), size_t(w) * 3, fixture::PixelOrder::Rgb));
    auto made = Again(name.c_str());
    ASSERT_TRUE(made->LoadThumbnail(128));
    made->m_author = QString::fromUtf8("Zoë Ångström, for a description as long as this one");
    made->m_description = QString(300, QChar(0x263A));
    cache_.Store(*made, 128);
    ASSERT_EQ(CacheFiles().size(), 1);
    const QString entry = QString::fromStdString(Host("cache/" + CacheFiles()[0].toStdString()));
    const QImage stored(entry);
    ASSERT_FALSE(stored.isNull());
    const QImage older = stored.convertToFormat(QImage::Format_RGB888);
    for (const bool rewritten : {false, true}) {
        SCOPED_TRACE(rewritten);
        if (rewritten) ASSERT_TRUE(older.save(entry, "PNG"));
        auto fresh = Again(name.c_str());
        ASSERT_TRUE(cache_.Load(*fresh, 128));
        EXPECT_EQ(fresh->m_pixels->thumbWidth, 128);
        EXPECT_EQ(fresh->m_pixels->sourceWidth, w);
        EXPECT_EQ(fresh->m_pixels->sourceHeight, h);
        EXPECT_EQ(fresh->m_author, made->m_author);
        EXPECT_EQ(fresh->m_description, made->m_description);
        EXPECT_EQ(ThumbnailPixels(*fresh), ThumbnailPixels(*made));
    }
}

// A grid of larger cells keeps entries of its own beside the device's, each served at its own size,
// and an entry beyond the box asked for is still refused.
TEST_F(ThumbnailCacheTest, EachBoxHasItsOwnEntries) {
    auto small = Record("a.jpg");
    auto large = Again("a.jpg");
    ASSERT_TRUE(small->LoadThumbnail());
    ASSERT_TRUE(large->LoadThumbnail(128));
    cache_.Store(*small);
    cache_.Store(*large, 128);
    ASSERT_EQ(CacheFiles().size(), 2);
    for (const auto& [box, width, height] : {std::tuple{50, 50, 37}, std::tuple{128, 128, 96}}) {
        SCOPED_TRACE(box);
        auto fresh = Again("a.jpg");
        ASSERT_TRUE(cache_.Load(*fresh, box));
        EXPECT_EQ(fresh->m_pixels->thumbWidth, width);
        EXPECT_EQ(fresh->m_pixels->thumbHeight, height);
    }
    // The larger entry put where the device's is looked for.
    const QStringList files = CacheFiles();
    const QString big = files[0].contains('-') ? files[0] : files[1];
    const QString device = files[0].contains('-') ? files[1] : files[0];
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Host("cache/" + device.toStdString()))));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Host("cache/" + big.toStdString())),
                            QString::fromStdString(Host("cache/" + device.toStdString()))));
    auto record = Again("a.jpg");
    EXPECT_FALSE(cache_.Load(*record));
}

// Temporary files of stores that were killed are removed by the trim, of every form, and a live one
// (its writer holds its lock) stays but counts towards the cap.
TEST_F(ThumbnailCacheTest, TrimRemovesStaleTemporariesAndCountsLiveOnes) {
    auto made = Record("a.jpg");
    ASSERT_TRUE(made->LoadThumbnail());
    cache_.Store(*made);
    ASSERT_EQ(CacheFiles().size(), 1);
    const std::string png = CacheFiles()[0].toStdString();
    MakeFile("cache/.0123456789abcdef0123456789abcdef.png.tmp-AbC123", std::string(3000, 's'));
    MakeFile("cache/0123456789abcdef0123456789abcdef.png.tmp-XyZ789", std::string(3000, 'o'));
    const struct timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Host("cache/0123456789abcdef0123456789abcdef.png.tmp-XyZ789").c_str(), old, 0), 0);
    MakeFile("cache/fedcba9876543210fedcba9876543210.png.tmp-NeW456", "an old writer's, still young");
    MakeFile("cache/.live.png.tmp-LiVe01", std::string(100000, 'l'));
    const int live = ::open(Host("cache/.live.png.tmp-LiVe01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    ThumbnailCache(Host("cache"), 1 << 20).Trim();
    // The entry's name is a hash of the sandbox's path: compared as a set, not in listing order.
    QStringList left = CacheFiles(), kept{QStringLiteral(".live.png.tmp-LiVe01"), QString::fromStdString(png),
                                          QStringLiteral("fedcba9876543210fedcba9876543210.png.tmp-NeW456")};
    left.sort();
    kept.sort();
    EXPECT_EQ(left, kept);
    // The live temporary alone is over this cap: the entries go, it stays.
    ThumbnailCache(Host("cache"), 50000).Trim();
    EXPECT_EQ(CacheFiles(), (QStringList{QStringLiteral(".live.png.tmp-LiVe01"),
                                         QStringLiteral("fedcba9876543210fedcba9876543210.png.tmp-NeW456")}));
    ::close(live);
}

}  // namespace
