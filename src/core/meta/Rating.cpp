#include "core/meta/Rating.h"

#include <unistd.h>

#include <QFileInfo>
#include <cstring>
#include <exiv2/exiv2.hpp>

#include "core/meta/CameraData.h"
#include "platform/LastError.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/HostFiles.h"

namespace rating {

namespace {

const char kXmpHeader[] = "http://ns.adobe.com/xap/1.0/";  // with its zero: 29 bytes
constexpr size_t kXmpHeaderLength = sizeof kXmpHeader;
constexpr size_t kLargestFile = size_t(1) << 30;

bool ReadAll(const std::string& host, std::string& bytes) {
    const int fd = platform::fs::host::OpenPlainFile(host);
    if (fd < 0) return false;
    const bool ok = platform::fs::host::ReadAll(fd, kLargestFile, bytes);
    ::close(fd);
    return ok;
}

bool WriteAtomically(const std::string& host, const std::string& bytes) {
    platform::fs::AtomicSave save;
    if (!save.BeginHost(host)) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), save.File()) != bytes.size()) return false;
    return save.Commit();
}

// The JPEG with its XMP APP1 marker's packet replaced (or one added after the other application
// markers); every other byte as it was. Empty when the markers cannot be walked.
std::string JpegWithRating(const std::string& jpeg, int stars) {
    const size_t n = jpeg.size();
    if (n < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8) return {};
    size_t at = 2, xmpAt = 0, xmpLength = 0, insertAt = 2;
    for (;;) {
        if (at + 4 > n || uint8_t(jpeg[at]) != 0xFF) return {};
        const uint8_t marker = uint8_t(jpeg[at + 1]);
        if (marker < 0xE0 || marker > 0xEF) break;
        const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > n) return {};
        if (marker == 0xE1 && !xmpAt && length - 2 > kXmpHeaderLength &&
            std::memcmp(jpeg.data() + at + 4, kXmpHeader, kXmpHeaderLength) == 0) {
            xmpAt = at;
            xmpLength = length + 2;
        }
        at += 2 + length;
        insertAt = at;
    }
    QByteArray old;
    if (xmpAt) old = QByteArray(jpeg.data() + xmpAt + 4 + kXmpHeaderLength, qsizetype(xmpLength - 4 - kXmpHeaderLength));
    const QByteArray packet = WithRating(old, stars);
    if (packet.isEmpty() || size_t(packet.size()) + kXmpHeaderLength + 2 > 0xFFFF) return {};
    const size_t length = size_t(packet.size()) + kXmpHeaderLength + 2;
    std::string segment = {char(0xFF), char(0xE1), char(length >> 8), char(length & 0xFF)};
    segment.append(kXmpHeader, kXmpHeaderLength);
    segment.append(packet.constData(), size_t(packet.size()));
    std::string out = jpeg;
    if (xmpAt)
        out.replace(xmpAt, xmpLength, segment);
    else
        out.insert(insertAt, segment);
    return out;
}

// Through Exiv2 in memory, then written atomically: the library keeps the picture data as it is.
std::string OtherWithRating(const std::string& bytes, int stars) {
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.data()), long(bytes.size()));
    if (!image.get()) return {};
    image->readMetadata();
    image->xmpData()["Xmp.xmp.Rating"] = std::to_string(stars);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    io.seek(0, Exiv2::BasicIo::beg);
    const Exiv2::DataBuf data = io.read(long(io.size()));
    return std::string(reinterpret_cast<const char*>(data.pData_), size_t(data.size_));
}

bool InFileType(const std::string& hostPath, bool& jpeg) {
    const QString type = QFileInfo(QString::fromStdString(hostPath)).suffix().toLower();
    jpeg = type == QLatin1String("jpg") || type == QLatin1String("jpeg");
    return jpeg || type == QLatin1String("tif") || type == QLatin1String("tiff") || type == QLatin1String("png") ||
           type == QLatin1String("webp");
}

Stored WriteSidecar(const std::string& hostPath, int stars) {
    const std::string sidecar = SidecarPath(hostPath);
    std::string old;
    QByteArray packet;
    if (ReadAll(sidecar, old)) packet = QByteArray::fromStdString(old);
    const QByteArray updated = WithRating(packet, stars);
    if (updated.isEmpty() || !WriteAtomically(sidecar, updated.toStdString())) return Stored::Failed;
    return Stored::InSidecar;
}

}  // namespace

std::string SidecarPath(const std::string& hostPath) {
    const size_t slash = hostPath.rfind('/');
    const size_t dot = hostPath.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? hostPath.substr(0, dot) : hostPath) + ".xmp";
}

QByteArray WithRating(const QByteArray& packet, int stars) {
    try {
        InitialiseExiv2();
        Exiv2::XmpData xmp;
        if (!packet.isEmpty() && Exiv2::XmpParser::decode(xmp, packet.toStdString()) != 0) return {};
        xmp["Xmp.xmp.Rating"] = std::to_string(stars);
        std::string out;
        if (Exiv2::XmpParser::encode(out, xmp, Exiv2::XmpParser::useCompactFormat) != 0) return {};
        return QByteArray::fromStdString(out);
    } catch (const std::exception&) {
        return {};
    }
}

int ReadSidecar(const std::string& hostPath) {
    std::string bytes;
    if (!ReadAll(SidecarPath(hostPath), bytes)) return -1;
    try {
        InitialiseExiv2();
        Exiv2::XmpData xmp;
        if (Exiv2::XmpParser::decode(xmp, bytes) != 0) return -1;
        auto it = xmp.findKey(Exiv2::XmpKey("Xmp.xmp.Rating"));
        if (it == xmp.end()) return -1;
        const long r = it->toLong();
        return r >= 0 && r <= 5 ? int(r) : -1;
    } catch (const std::exception&) {
        return -1;
    }
}

Stored Write(const std::string& hostPath, int stars) {
    if (stars < 0 || stars > 5) {
        platform::SetLastError(platform::ErrorCode::InvalidParameter);
        return Stored::Failed;
    }
    InitialiseExiv2();
    bool jpeg = false;
    std::string bytes;
    if (InFileType(hostPath, jpeg) && ReadAll(hostPath, bytes)) {
        std::string rated;
        try {
            rated = jpeg ? JpegWithRating(bytes, stars) : OtherWithRating(bytes, stars);
        } catch (const std::exception&) {
            rated.clear();
        }
        if (!rated.empty() && WriteAtomically(hostPath, rated)) return Stored::InFile;
    }
    // A RAW or HEIF file, or one that would not take it (read-only, damaged).
    return WriteSidecar(hostPath, stars);
}

}  // namespace rating
