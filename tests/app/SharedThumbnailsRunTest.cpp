#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include "ScriptedRun.h"

namespace {

// The desktop's shared thumbnail cache through the real program: what it decodes goes there, and what
// another program put there is shown without a decode.
class SharedThumbnailsRunTest : public ScriptedRunTest {
protected:
    QString Shared(const QString& folder) const {
        return QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/thumbnails/") + folder;
    }
    static QByteArray Uri(const QString& path) { return QUrl::fromLocalFile(path).toEncoded(); }
    QString EntryOf(const QString& folder, const QString& picture) const {
        return Shared(folder) + QLatin1Char('/') +
               QString::fromLatin1(QCryptographicHash::hash(Uri(picture), QCryptographicHash::Md5).toHex()) +
               QStringLiteral(".png");
    }
    // One run of the grid, at Medium (128-pixel cells) on a desktop, its state and window kept as `name`.
    Result Grid(const QString& picture, const QString& name, bool desktop = true) {
        const QString size = desktop ? "menu View>Thumbnail Size>Medium\n" : "";
        return Run(Script("menu View>Thumbnails\n" + size + "wait-idle\n" + StateLine(name) + "\nshot " +
                          box.Host(name + ".png")),
                   (desktop ? Desktop() : QStringList()) + QStringList{picture});
    }
    static QStringList Desktop() { return {QStringLiteral("--presentation"), QStringLiteral("desktop")}; }
    QJsonObject Made(const QString& name) const { return State(name)["thumbnailsMade"].toObject(); }
    QJsonObject Picture(const QString& name, const QString& file) const {
        for (const auto& p : State(name)["pictures"].toArray())
            if (p.toObject()["name"].toString() == file) return p.toObject();
        return {};
    }
    int PixelsOf(const QString& name, QRgb colour) const {
        const QImage shot = QImage(box.Host(name + ".png")).convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) count += shot.pixel(x, y) == colour;
        return count;
    }
    static qint64 MTime(const QString& path) {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_mtime) : -1;
    }
};

TEST_F(SharedThumbnailsRunTest, DecodedThumbnailsGoIntoTheSharedCacheAndServeTheNextRun) {
    box.WriteJpeg(QStringLiteral("Trip/wide.jpg"), 1600, 1200);
    const QString picture = box.Host("Trip/wide.jpg");
    Result r = Grid(picture, "first");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(Made("first")["decoded"].toInt(), 1);
    EXPECT_EQ(Made("first")["sharedStored"].toInt(), 1);

    const QString entry = EntryOf("normal", picture);
    QImage stored(entry);
    ASSERT_FALSE(stored.isNull()) << entry.toStdString();
    EXPECT_EQ(stored.size(), QSize(128, 96)) << "the folder's size, not the cell's";
    EXPECT_EQ(stored.text("Thumb::URI").toLatin1(), Uri(picture));
    EXPECT_EQ(stored.text("Thumb::MTime").toLongLong(), MTime(picture));
    EXPECT_EQ(stored.text("Thumb::Size").toLongLong(), QFileInfo(picture).size());
    EXPECT_EQ(stored.text("Thumb::Image::Width"), "1600");
    EXPECT_EQ(stored.text("Thumb::Image::Height"), "1200");
    EXPECT_EQ(stored.text("Thumb::Mimetype"), "image/jpeg");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(entry).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(Shared("normal")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(QDir(Shared("normal")).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary left";

    r = Grid(picture, "second");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(Made("second")["decoded"].toInt(), 0);
    EXPECT_EQ(Made("second")["sharedCache"].toInt(), 1);
    const QJsonObject p = Picture("second", "wide.jpg");
    EXPECT_EQ(p["thumbWidth"].toInt(), 128);
    EXPECT_EQ(p["sourceWidth"].toInt(), 1600);
    EXPECT_EQ(p["sourceHeight"].toInt(), 1200);
    EXPECT_EQ(p["fileSize"].toInt(), QFileInfo(picture).size());

    // The device keeps its own pixels and cache and leaves the shared one alone.
    QDir(Shared("")).removeRecursively();
    r = Grid(picture, "device", false);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(Picture("device", "wide.jpg")["thumbWidth"].toInt(), 50);
    EXPECT_EQ(Made("device")["sharedStored"].toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(Shared("")));
}

// As a file manager writes them: a larger folder's entry, with no Size and no picture size texts. A
// marker colour shows the entry's pixels are the ones on the screen; an entry for the file as it was
// before it changed is decoded past.
TEST_F(SharedThumbnailsRunTest, AnotherProgramsValidEntryIsShownWithoutDecoding) {
    box.WriteJpeg(QStringLiteral("Trip/wide.jpg"), 1600, 1200);
    const QString picture = box.Host("Trip/wide.jpg");
    const QRgb marker = qRgb(255, 0, 255);
    auto writeEntry = [&](qint64 mtime) {
        QImage entry(256, 192, QImage::Format_RGB32);
        entry.fill(marker);
        entry.setText("Thumb::URI", QString::fromLatin1(Uri(picture)));
        entry.setText("Thumb::MTime", QString::number(mtime));
        ASSERT_TRUE(QDir().mkpath(Shared("large")));
        ASSERT_TRUE(entry.save(EntryOf("large", picture), "PNG"));
    };
    writeEntry(MTime(picture));
    Result r = Grid(picture, "foreign");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(Made("foreign")["decoded"].toInt(), 0);
    EXPECT_EQ(Made("foreign")["sharedCache"].toInt(), 1);
    const QJsonObject p = Picture("foreign", "wide.jpg");
    EXPECT_EQ(p["thumbWidth"].toInt(), 128) << "reduced to the cell";
    EXPECT_EQ(p["thumbHeight"].toInt(), 96);
    EXPECT_EQ(p["sourceWidth"].toInt(), 1600) << "from the file's header";
    EXPECT_GE(PixelsOf("foreign", marker), 128 * 96);

    writeEntry(MTime(picture) - 10);
    r = Grid(picture, "stale");
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(Made("stale")["decoded"].toInt(), 1);
    EXPECT_EQ(PixelsOf("stale", marker), 0);
}

}  // namespace
