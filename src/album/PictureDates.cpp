#include "album/PictureDates.h"

#include <QFile>
#include <QFileInfo>
#include <string>

#include "core/Image.h"
#include "core/meta/ExifBlock.h"
#include "platform/fs/DevicePaths.h"

namespace {

// An APP1 block is at most 64 KB; cameras put it first, after at most a JFIF APP0.
constexpr qint64 kHeadBytes = 192 * 1024;

}  // namespace

QDateTime ExifDateOfJpeg(const QByteArray& head) {
    const auto* p = reinterpret_cast<const uint8_t*>(head.constData());
    const size_t n = size_t(head.size());
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return {};
    size_t at = 2;
    while (at + 4 <= n && p[at] == 0xFF) {
        const uint8_t marker = p[at + 1];
        if (marker == 0xDA || marker == 0xD9) break;  // the scan or the end: no more metadata
        const size_t length = size_t(p[at + 2]) << 8 | p[at + 3];
        if (length < 2 || at + 2 + length > n) break;
        if (marker == 0xE1) {
            const QString text = exif::ReadDateTaken(p + at + 4, length - 2);
            if (!text.isEmpty()) {
                const QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd HH:mm:ss"));
                if (date.isValid()) return date;
            }
        }
        at += 2 + length;
    }
    return {};
}

QDateTime PictureDate(const Image& picture) {
    // Read with the thumbnail already, for every format the camera data comes in.
    if (const auto& camera = picture.m_pixels->camera; camera && !camera->dateTaken.isEmpty()) {
        const QDateTime taken = QDateTime::fromString(camera->dateTaken, Qt::ISODate);
        if (taken.isValid()) return taken;
    }
    std::string host;
    if (!platform::fs::ToHostPath(picture.GetPath(), host)) return {};
    const QString path = QString::fromStdString(host);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QDateTime taken = ExifDateOfJpeg(file.read(kHeadBytes));
        if (taken.isValid()) return taken;
    }
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}
