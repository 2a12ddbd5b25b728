#include "album/SharedThumbnailCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QUrl>
#include <functional>

#include "AlbumTestSupport.h"
#include "JpegFixture.h"
#include "album/ThumbnailSource.h"
#include "core/Image.h"
#include "core/colour/ColourProfiles.h"
#include "core/colour/ColourTransform.h"
#include "platform/gdi/Bitmap.h"

using namespace albumtest;

namespace {

class SharedThumbnailCacheTest : public DeviceRootTest {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        MakeFolder("P");
        std::vector<uint8_t> rgb(size_t(160) * 120 * 3, 90);
        ASSERT_TRUE(fixture::WriteJpegFile(Host("P/a.jpg"), 160, 120, rgb.data(), 160 * 3, fixture::PixelOrder::Rgb));
        struct stat st;
        ASSERT_EQ(::stat(Host("P/a.jpg").c_str(), &st), 0);
        mtime_ = qint64(st.st_mtime);
        size_ = qint64(st.st_size);
        uri_ = QUrl::fromLocalFile(QString::fromStdString(Host("P/a.jpg"))).toEncoded();
    }
    std::unique_ptr<Image> Record() const {
        return Image::CreateForFile(QStringLiteral("a.jpg"), Device("P"), QStringLiteral("jpg"));
    }
    std::string EntryPath(const char* folder) const {
        return Host(std::string("thumbs/") + folder + "/") +
               QCryptographicHash::hash(uri_, QCryptographicHash::Md5).toHex().toStdString() + ".png";
    }
    // An entry as another program writes one: the two keys it must have.
    QImage Entry(QSize size) const {
        QImage entry(size, QImage::Format_RGB32);
        entry.fill(qRgb(255, 0, 255));
        entry.setText("Thumb::URI", QString::fromLatin1(uri_));
        entry.setText("Thumb::MTime", QString::number(mtime_));
        return entry;
    }
    void Put(const char* folder, const QByteArray& png) {
        MakeFolder(std::string("thumbs/") + folder);
        QFile f(QString::fromStdString(EntryPath(folder)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(png);
    }
    static QByteArray Png(const QImage& image) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return png;
    }
    SharedThumbnailCache cache_{Host("thumbs")};
    QByteArray uri_;
    qint64 mtime_ = 0, size_ = 0;
};

TEST(SharedThumbnailFolders, TheSmallestFolderThatCoversTheBox) {
    const std::pair<int, int> cases[] = {{1, 128}, {128, 128}, {129, 256}, {192, 256}, {384, 512}, {1024, 1024}, {1025, 0}};
    for (const auto& [box, edge] : cases) EXPECT_EQ(SharedThumbnailCache::FolderEdge(box), edge) << box;
}

// Other programs' entries are outside input: taken only while they name the file as it is and are a
// thumbnail of their folder's size that reaches the box.
TEST_F(SharedThumbnailCacheTest, AnotherProgramsEntryIsTakenOnlyWhenValid) {
    struct Case {
        const char* what;
        const char* folder;
        QSize size;
        std::function<void(QImage&)> change;
        bool served;
    };
    const Case cases[] = {
        {"valid, no size texts", "normal", {128, 96}, [](QImage&) {}, true},
        {"with the right Size", "normal", {128, 96}, [&](QImage& e) { e.setText("Thumb::Size", QString::number(size_)); }, true},
        {"from a larger folder", "large", {256, 192}, [](QImage&) {}, true},
        {"another file's URI", "normal", {128, 96}, [](QImage& e) { e.setText("Thumb::URI", "file:///elsewhere.jpg"); }, false},
        {"an older MTime", "normal", {128, 96}, [&](QImage& e) { e.setText("Thumb::MTime", QString::number(mtime_ - 1)); }, false},
        {"no MTime", "normal", {128, 96}, [](QImage& e) { e.setText("Thumb::MTime", QString()); }, false},
        {"a wrong Size", "normal", {128, 96}, [&](QImage& e) { e.setText("Thumb::Size", QString::number(size_ + 1)); }, false},
        {"larger than its folder", "normal", {200, 150}, [](QImage&) {}, false},
        {"short of the box", "normal", {64, 48}, [](QImage&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(QString::fromStdString(Host("thumbs"))).removeRecursively();
        QImage entry = Entry(c.size);
        c.change(entry);
        Put(c.folder, Png(entry));
        auto record = Record();
        ASSERT_EQ(cache_.Load(*record, 128), c.served);
        if (!c.served) {
            EXPECT_FALSE(record->m_thumbnailLoaded);
            continue;
        }
        const PixelBuffer& px = *record->m_pixels;
        EXPECT_EQ(QSize(px.thumbWidth, px.thumbHeight), QSize(128, 96));
        EXPECT_EQ(QSize(px.sourceWidth, px.sourceHeight), QSize(160, 120)) << "read from the file's header";
        EXPECT_EQ(record->m_fileSize, size_);
        EXPECT_EQ(px.thumbBits[0], 255) << "the entry's own pixels";
        EXPECT_EQ(px.thumbBits[1], 0);
    }
}

// Another program's entry carries none of the picture's texts: a JPEG's come from its header.
TEST_F(SharedThumbnailCacheTest, AnotherProgramsEntryTakesTheTextsFromTheFilesHeader) {
    auto picture = Record();
    ASSERT_TRUE(picture->LoadPicture(800, 600));
    picture->SetDescription(QStringLiteral("Harbour at dawn"));
    picture->m_modified = true;
    ASSERT_TRUE(picture->SavePicture());
    struct stat st;
    ASSERT_EQ(::stat(Host("P/a.jpg").c_str(), &st), 0);
    mtime_ = qint64(st.st_mtime);
    Put("normal", Png(Entry({128, 96})));
    auto record = Record();
    ASSERT_TRUE(cache_.Load(*record, 128));
    EXPECT_EQ(record->GetDescription(), QStringLiteral("Harbour at dawn"));
    EXPECT_EQ(record->m_pixels->thumbBits[1], 0) << "the entry's pixels, not a decode";
}

// A text chunk claiming more bytes than the file holds would have libpng size its buffer by the claim.
TEST_F(SharedThumbnailCacheTest, AnEntryWhoseChunksDoNotFitIsRefused) {
    QByteArray png = Png(Entry({128, 96}));
    const int text = png.indexOf("tEXt");
    ASSERT_GT(text, 4);
    png[text - 4] = char(0x7f);
    Put("normal", png);
    auto record = Record();
    EXPECT_FALSE(cache_.Load(*record, 128));
}

// What this program stores is found again by the next run and reads as what was decoded.
TEST_F(SharedThumbnailCacheTest, StoredEntriesAreServedAgainWithTheirTexts) {
    auto made = Record();
    made->m_thumbnailInSrgb = true;
    ASSERT_TRUE(made->LoadThumbnail(256));
    made->SetDescription(QStringLiteral("Café 100%"));
    ASSERT_TRUE(cache_.Store(*made, 192));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(EntryPath("large"))));
    EXPECT_FALSE(cache_.Store(*made, 100)) << "a 160-pixel thumbnail is too large for the normal folder";
    auto again = Record();
    ASSERT_TRUE(cache_.Load(*again, 192));
    EXPECT_EQ(again->m_pixels->thumbWidth, 160) << "never enlarged";
    EXPECT_EQ(again->GetDescription(), QStringLiteral("Café 100%"));
    EXPECT_EQ(QDir(QString::fromStdString(Host("thumbs/large"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// On a screen of other colours the shared cache still holds the picture's own sRGB numbers, for the
// other programs; what is shown is turned for the screen, from a decode and from a hit alike.
TEST_F(SharedThumbnailCacheTest, EntriesHoldSrgbWhateverTheScreenShowsAndHitsAreTurnedForIt) {
    std::vector<uint8_t> red(size_t(160) * 120 * 3);
    for (size_t i = 0; i < red.size(); i += 3) red[i] = 200, red[i + 1] = 40, red[i + 2] = 40;
    ASSERT_TRUE(fixture::WriteJpegFile(Host("P/r.jpg"), 160, 120, red.data(), 160 * 3, fixture::PixelOrder::Rgb));
    auto redRecord = [&] { return Image::CreateForFile(QStringLiteral("r.jpg"), Device("P"), QStringLiteral("jpg")); };
    // Tagged with a wider profile, so the file's numbers are neither sRGB's nor the screen's.
    const QByteArray wide = colour::ProfileFromCodedColours(
        0, 4, {0.6400f, 0.3300f, 0.2100f, 0.7100f, 0.1500f, 0.0600f, 0.3127f, 0.3290f});
    auto tagged = redRecord();
    ASSERT_TRUE(tagged->LoadPicture(800, 600));
    tagged->m_pixels->metadata.icc = wide;
    tagged->m_modified = true;
    ASSERT_TRUE(tagged->SavePicture());
    auto plain = redRecord();
    plain->m_thumbnailInSrgb = true;
    ASSERT_TRUE(plain->LoadThumbnail(128));
    const uint8_t* srgb = plain->m_pixels->thumbBits;
    ASSERT_GT(std::abs(int(srgb[2]) - 200) + std::abs(int(srgb[1]) - 40), 10) << "the profile turns the numbers";

    colour::SetDisplayProfile(wide);
    const ThumbnailSource source(ThumbnailCache(std::string(), 0), cache_);
    auto decoded = redRecord();
    source.Make(*decoded, 128);
    auto hit = redRecord();
    source.Make(*hit, 128);
    colour::SetDisplayProfile(QByteArray());

    const QByteArray uri = QUrl::fromLocalFile(QString::fromStdString(Host("P/r.jpg"))).toEncoded();
    const QImage entry(QString::fromStdString(Host("thumbs/normal/") +
                                              QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() +
                                              ".png"));
    ASSERT_FALSE(entry.isNull());
    const QRgb stored = entry.pixel(10, 10);
    EXPECT_EQ(qRed(stored), srgb[2]);
    EXPECT_EQ(qGreen(stored), srgb[1]);
    EXPECT_EQ(qBlue(stored), srgb[0]);
    // The screen's profile is the file's: what is shown is the file's own numbers again.
    const uint8_t* shown = decoded->m_pixels->thumbBits;
    EXPECT_NEAR(shown[2], 200, 3);
    EXPECT_NEAR(shown[1], 40, 3);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(hit->m_pixels->thumbBits[c], shown[c], 2) << c;
}

}  // namespace
