// Arbitrary bytes as the thumbnail caches' entry of a picture, the album's own and the desktop's shared
// one (as another program's entry): once as they are, and once, where they are a picture at all,
// carrying the keys of that picture's file so that they reach past the checks of the keys. Whatever a
// cache takes must be a thumbnail: no larger than its box, with a sane source size.
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QImage>
#include <QUrl>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "album/SharedThumbnailCache.h"
#include "album/ThumbnailCache.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

namespace {

std::string g_root, g_entry, g_sharedEntry, g_picture;
constexpr int kSharedBox = 128;

void RemoveRoot() {
    std::error_code ec;
    std::filesystem::remove_all(g_root, ec);
}

void WriteEntry(const char* data, size_t size) {
    std::ofstream(g_entry, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
    std::ofstream(g_sharedEntry, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
}

void CheckRecord(const Image& record, int box) {
    const PixelBuffer& px = *record.m_pixels;
    if (!record.m_thumbnailLoaded || !px.thumbBitmap || px.thumbWidth > box || px.thumbHeight > box ||
        px.sourceWidth == 0 || px.sourceHeight == 0)
        std::abort();
}

void Check(const ThumbnailCache& cache, const SharedThumbnailCache& shared) {
    auto record = Image::CreateForFile(QStringLiteral("a.jpg"), QStringLiteral("\\P"), QStringLiteral("jpg"));
    if (cache.Load(*record)) CheckRecord(*record, Image::kThumbnailBox);
    record = Image::CreateForFile(QStringLiteral("a.jpg"), QStringLiteral("\\P"), QStringLiteral("jpg"));
    if (shared.Load(*record, kSharedBox)) CheckRecord(*record, kSharedBox);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    g_root = (std::filesystem::temp_directory_path() / "orvanel-fuzz-thumbcache-XXXXXX").string();
    if (!mkdtemp(g_root.data())) std::abort();
    std::atexit(RemoveRoot);
    std::filesystem::create_directories(g_root + "/P");
    std::filesystem::create_directories(g_root + "/cache");
    std::filesystem::create_directories(g_root + "/shared/normal");
    g_picture = g_root + "/P/a.jpg";
    std::ofstream(g_picture).write("not decoded here", 16);
    platform::fs::DeviceConfig config;
    config.deviceRoot = g_root;
    config.storageCardsGiven = true;
    platform::fs::Configure(config);
    const QByteArray uri = QUrl::fromLocalFile(QString::fromStdString(g_picture)).toEncoded();
    const std::string name = QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() + ".png";
    g_entry = g_root + "/cache/" + name;
    g_sharedEntry = g_root + "/shared/normal/" + name;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ThumbnailCache cache(g_root + "/cache", ThumbnailCache::kDefaultCap);
    const SharedThumbnailCache shared(g_root + "/shared");
    WriteEntry(reinterpret_cast<const char*>(data), size);
    Check(cache, shared);
    // The same pixels with the keys of the picture's file now, and its own source size texts kept.
    QImage image;
    // Only what the cache itself would hand to the decoder.
    if (size > (1 << 20) ||
        !ThumbnailCache::ChunksFit(std::string(reinterpret_cast<const char*>(data), size)) ||
        !image.loadFromData(data, int(size)))
        return 0;
    struct stat st;
    if (::stat(g_picture.c_str(), &st) != 0) std::abort();
    image.setText(QStringLiteral("X-Orvanel::Version"), QStringLiteral("1"));
    image.setText(QStringLiteral("Thumb::URI"),
                  QString::fromLatin1(QUrl::fromLocalFile(QString::fromStdString(g_picture)).toEncoded()));
    image.setText(QStringLiteral("Thumb::MTime"), QString::number(qint64(st.st_mtime)));
    image.setText(QStringLiteral("Thumb::Size"), QString::number(quint64(st.st_size)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return 0;
    WriteEntry(png.constData(), size_t(png.size()));
    Check(cache, shared);
    // As another program's: no entry version, so the picture's size comes from the file or the texts.
    image.setText(QStringLiteral("X-Orvanel::Version"), QString());
    png.clear();
    QBuffer again(&png);
    again.open(QIODevice::WriteOnly);
    if (!image.save(&again, "PNG")) return 0;
    WriteEntry(png.constData(), size_t(png.size()));
    Check(cache, shared);
    return 0;
}
