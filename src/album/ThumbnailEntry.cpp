#include "album/ThumbnailEntry.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <climits>

#include "album/ThumbnailCache.h"
#include "album/ThumbnailPng.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"
#include "platform/gdi/BitmapImage.h"

namespace {

const QString kUri = QStringLiteral("Thumb::URI");
const QString kMTime = QStringLiteral("Thumb::MTime");
const QString kSize = QStringLiteral("Thumb::Size");
const QString kWidth = QStringLiteral("Thumb::Image::Width");
const QString kHeight = QStringLiteral("Thumb::Image::Height");
const QString kSoftware = QStringLiteral("Software");
const QString kEntryVersion = QStringLiteral("X-Orvanel::Version");
const QString kAuthor = QStringLiteral("X-Orvanel::Author");
const QString kDescription = QStringLiteral("X-Orvanel::Description");

// PNG texts are Latin-1; the picture's texts go percent-encoded.
QString Encoded(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
QString Decoded(const QString& text) {
    return QUrl::fromPercentEncoding(text.toLatin1());
}

}  // namespace

namespace thumbentry {

bool StampOf(const Image& picture, FileStamp& stamp) {
    std::string host;
    if (!platform::fs::ToHostPath(picture.GetPath(), host)) return false;
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp.uri = QUrl::fromLocalFile(QString::fromStdString(host)).toEncoded();
    stamp.mtime = qint64(st.st_mtime);
    stamp.size = quint64(st.st_size);
    return true;
}

std::string EntryName(const QByteArray& uri) {
    return QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex().toStdString() + ".png";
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

bool ReadEntry(const std::string& path, size_t maxBytes, int maxSide, ThumbnailPng& entry) {
    const int fd = platform::fs::host::OpenPlainFile(path);
    if (fd < 0) return false;
    std::string bytes;
    const bool read = platform::fs::host::ReadAll(fd, maxBytes, bytes);
    ::close(fd);
    // A forged entry claiming a huge picture would cost its full size for every record it matched:
    // refused before a row is decoded.
    return read && ThumbnailCache::ChunksFit(bytes) && DecodeThumbnailPng(bytes, maxSide, entry);
}

bool NamesFile(const ThumbnailPng& entry, const FileStamp& stamp, bool sizeRequired) {
    if (entry.Text(kUri).toLatin1() != stamp.uri || entry.Text(kMTime) != QString::number(stamp.mtime))
        return false;
    const QString size = entry.Text(kSize);
    if (size.isEmpty()) return !sizeRequired;
    return size == QString::number(stamp.size);
}

}  // namespace thumbentry

namespace thumbentry {

QByteArray EncodeEntry(const Image& made, const FileStamp& stamp, const char* version, const char* mimeType) {
    const PixelBuffer& px = *made.m_pixels;
    if (!px.thumbBitmap) return QByteArray();
    QImage image = platform::WrapAsImage(static_cast<const platform::Bitmap&>(*px.thumbBitmap)).copy();
    image.setText(kSoftware, QStringLiteral("Orvanel"));
    image.setText(kEntryVersion, QLatin1String(version));
    image.setText(kUri, QString::fromLatin1(stamp.uri));
    image.setText(kMTime, QString::number(stamp.mtime));
    image.setText(kSize, QString::number(stamp.size));
    image.setText(kWidth, QString::number(px.sourceWidth));
    image.setText(kHeight, QString::number(px.sourceHeight));
    if (mimeType) image.setText(QStringLiteral("Thumb::Mimetype"), QLatin1String(mimeType));
    image.setText(kAuthor, Encoded(made.m_author));
    image.setText(kDescription, Encoded(made.m_description));
    return EncodeThumbnailPng(image);
}

QString VersionOf(const ThumbnailPng& entry) {
    return entry.Text(kEntryVersion);
}

void SourceSizeOf(const ThumbnailPng& entry, int& width, int& height) {
    bool okW = false, okH = false;
    width = entry.Text(kWidth).toInt(&okW);
    height = entry.Text(kHeight).toInt(&okH);
    if (!okW || !okH || width <= 0 || height <= 0 || width > 65535 || height > 65535) width = height = 0;
}

bool TakeEntry(ThumbnailPng& entry, int sourceWidth, int sourceHeight, const FileStamp& stamp, Image& made) {
    if (!entry.pixels || sourceWidth <= 0 || sourceHeight <= 0 || sourceWidth > 65535 || sourceHeight > 65535)
        return false;
    PixelBuffer& px = *made.m_pixels;
    px.SetThumbnail(std::move(entry.pixels));
    px.sourceWidth = uint16_t(sourceWidth);
    px.sourceHeight = uint16_t(sourceHeight);
    made.m_fileSize = int32_t(std::min<quint64>(stamp.size, INT32_MAX));
    if (!VersionOf(entry).isEmpty()) {
        made.m_author = Decoded(entry.Text(kAuthor));
        made.m_description = Decoded(entry.Text(kDescription));
    }
    made.m_thumbnailLoaded = true;
    return true;
}

}  // namespace thumbentry
