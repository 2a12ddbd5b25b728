#include "album/ThumbnailCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <cstring>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "album/ThumbnailPng.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"
#include "platform/fs/XdgFolders.h"
#include "platform/gdi/BitmapImage.h"

namespace {

// Raised whenever the thumbnails the decoders make change, so older entries are made again.
const char* const kVersion = "1";
// A 50-pixel thumbnail is a few KiB; anything far larger than the box's pixels is no entry of ours.
size_t MaxEntryBytes(int box) {
    return std::max(size_t(1) << 20, size_t(box) * size_t(box) * 4 + (size_t(64) << 10));
}

const QString kUri = QStringLiteral("Thumb::URI");
const QString kMTime = QStringLiteral("Thumb::MTime");
const QString kSize = QStringLiteral("Thumb::Size");
const QString kWidth = QStringLiteral("Thumb::Image::Width");
const QString kHeight = QStringLiteral("Thumb::Image::Height");
const QString kSoftware = QStringLiteral("Software");
const QString kEntryVersion = QStringLiteral("X-Orvanel::Version");
const QString kAuthor = QStringLiteral("X-Orvanel::Author");
const QString kDescription = QStringLiteral("X-Orvanel::Description");

// What identifies the picture's file now.
struct Stamp {
    QByteArray uri;
    qint64 mtime = 0;
    quint64 size = 0;
};

bool StampOf(const Image& picture, Stamp& stamp) {
    std::string host;
    if (!platform::fs::ToHostPath(picture.GetPath(), host)) return false;
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.uri = QUrl::fromLocalFile(QString::fromStdString(host)).toEncoded();
    stamp.mtime = qint64(st.st_mtime);
    stamp.size = quint64(st.st_size);
    return true;
}

// PNG texts are Latin-1; the picture's texts go percent-encoded.
QString Encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
QString Decoded(const QString& text) {
    return QUrl::fromPercentEncoding(text.toLatin1());
}

bool MakePrivateFolder(const std::string& folder) {
    size_t from = 1;
    for (;;) {
        const size_t slash = folder.find('/', from);
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

ThumbnailCache::ThumbnailCache(std::string folder, uint64_t capBytes)
    : m_folder(std::move(folder)), m_cap(capBytes) {}

std::string ThumbnailCache::DefaultFolder() {
    const std::string base = platform::fs::xdg::CacheHome();
    return base.empty() ? std::string() : base + "/orvanel/thumbnails";
}

std::string ThumbnailCache::EntryPath(const std::string& uri, int box) const {
    const QByteArray md5 =
        QCryptographicHash::hash(QByteArray::fromStdString(uri), QCryptographicHash::Md5).toHex();
    // The device's box keeps the names its entries always had.
    const std::string size = box == Image::kThumbnailBox ? std::string() : "-" + std::to_string(box);
    return m_folder + "/" + md5.toStdString() + size + ".png";
}

bool ThumbnailCache::ChunksFit(const std::string& png) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (png.size() < 8 || png.compare(0, 8, kSignature, 8) != 0) return false;
    for (size_t at = 8; at < png.size();) {
        if (png.size() - at < 12) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(png.data() + at);
        const uint64_t length = uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3];
        if (length > png.size() - at - 12) return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

bool ThumbnailCache::Load(Image& made, int box) const {
    if (m_folder.empty() || box < 1) return false;
    Stamp stamp;
    if (!StampOf(made, stamp)) return false;
    const int fd = platform::fs::host::OpenPlainFile(EntryPath(stamp.uri.toStdString(), box));
    if (fd < 0) return false;
    std::string bytes;
    const bool read = platform::fs::host::ReadAll(fd, MaxEntryBytes(box), bytes);
    ::close(fd);
    if (!read || !ChunksFit(bytes)) return false;
    // An entry larger than a thumbnail is no entry of ours (a forged one would cost its full size
    // for every record it matched): refused before it is decoded, and made again.
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > box || size.height() > box)
        return false;
    QImage image;
    if (!reader.read(&image) || image.size() != size) return false;
    if (image.text(kEntryVersion) != QLatin1String(kVersion) || image.text(kUri).toLatin1() != stamp.uri ||
        image.text(kMTime) != QString::number(stamp.mtime) || image.text(kSize) != QString::number(stamp.size))
        return false;
    const int sourceWidth = image.text(kWidth).toInt(), sourceHeight = image.text(kHeight).toInt();
    image = image.convertToFormat(QImage::Format_BGR888);
    auto bitmap = platform::Bitmap::Create(image.width(), image.height());
    if (!bitmap || sourceWidth <= 0 || sourceHeight <= 0 || sourceWidth > 65535 || sourceHeight > 65535)
        return false;
    for (int y = 0; y < image.height(); ++y)
        std::copy_n(image.constScanLine(y), size_t(image.width()) * 3, bitmap->Row(y));
    PixelBuffer& px = *made.m_pixels;
    px.SetThumbnail(std::move(bitmap));
    px.sourceWidth = uint16_t(sourceWidth);
    px.sourceHeight = uint16_t(sourceHeight);
    made.m_fileSize = int32_t(std::min<quint64>(stamp.size, INT32_MAX));
    made.m_author = Decoded(image.text(kAuthor));
    made.m_description = Decoded(image.text(kDescription));
    made.m_thumbnailLoaded = true;
    made.m_thumbnailBox = uint16_t(std::min(box, 65535));
    return true;
}

void ThumbnailCache::Store(const Image& made, int box) const {
    const PixelBuffer& px = *made.m_pixels;
    if (m_folder.empty() || box < 1 || !made.m_thumbnailLoaded || !px.thumbBitmap) return;
    Stamp stamp;
    if (!StampOf(made, stamp) || !MakePrivateFolder(m_folder)) return;
    QImage image = platform::WrapAsImage(static_cast<const platform::Bitmap&>(*px.thumbBitmap)).copy();
    image.setText(kSoftware, QStringLiteral("Orvanel"));
    image.setText(kEntryVersion, QLatin1String(kVersion));
    image.setText(kUri, QString::fromLatin1(stamp.uri));
    image.setText(kMTime, QString::number(stamp.mtime));
    image.setText(kSize, QString::number(stamp.size));
    image.setText(kWidth, QString::number(px.sourceWidth));
    image.setText(kHeight, QString::number(px.sourceHeight));
    image.setText(kAuthor, Encoded(made.m_author));
    image.setText(kDescription, Encoded(made.m_description));
    const QByteArray png = EncodeThumbnailPng(image);
    if (png.isEmpty()) return;
    const std::string target = EntryPath(stamp.uri.toStdString(), box);
    namespace host = platform::fs::host;
    // Without a name until it is complete, so a writer killed meanwhile leaves nothing; a cache entry
    // may be missing for a moment, so an old one is simply removed first.
    if (const int fd = host::CreateUnnamedTempBeside(target); fd >= 0) {
        if (host::WriteAll(fd, png.constData(), size_t(png.size()))) {
            ::unlink(target.c_str());
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
        }
        ::close(fd);
        return;
    }
    // Elsewhere a named one, locked while it is written, which Trim() removes once its writer is gone.
    std::string temp;
    const int fd = host::CreateTempBeside(target, temp);
    if (fd < 0) return;
    const bool written = host::WriteAll(fd, png.constData(), size_t(png.size()));
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) ::unlink(temp.c_str());
    ::close(fd);
}

namespace {

// "<md5>.png.tmp-XXXXXX": what an earlier version left when it was killed while storing, unlocked.
bool IsUnlockedTempName(const std::string& name) {
    const size_t marker = name.rfind(".png.tmp-");
    return marker != std::string::npos && name.size() == marker + 9 + 6 && name[0] != '.';
}

}  // namespace

void ThumbnailCache::Trim() const {
    if (m_folder.empty()) return;
    // Temporary files of writers that are gone are removed first; live ones count towards the cap.
    platform::fs::host::SweepStaleTemps(m_folder);
    const time_t now = ::time(nullptr);
    DIR* dir = ::opendir(m_folder.c_str());
    if (!dir) return;
    struct Entry {
        std::string path;
        time_t mtime;
        uint64_t size;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        const bool entry = name.size() >= 5 && name.compare(name.size() - 4, 4, ".png") == 0;
        const bool unlockedTemp = IsUnlockedTempName(name);
        if (!entry && !unlockedTemp && !platform::fs::host::IsTempName(name)) continue;
        const std::string path = m_folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Such a writer takes well under a minute; one older than that is gone.
        if (unlockedTemp && now - st.st_mtime > 60 && ::unlink(path.c_str()) == 0) continue;
        total += uint64_t(st.st_size);
        if (entry) entries.push_back({path, st.st_mtime, uint64_t(st.st_size)});
    }
    ::closedir(dir);
    if (total <= m_cap) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mtime < b.mtime; });
    // Down to three quarters, so the next few stores do not trim again.
    for (const Entry& e : entries) {
        if (total <= m_cap / 4 * 3) break;
        if (::unlink(e.path.c_str()) == 0) total -= e.size;
    }
}
