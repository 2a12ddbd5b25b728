#include "core/meta/Rating.h"

#include <unistd.h>

#include <QFileInfo>
#include <exiv2/exiv2.hpp>

#include "core/meta/CameraData.h"
#include "core/meta/XmpPacket.h"
#include "platform/LastError.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/HostFiles.h"

namespace rating {

namespace {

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

// Only the JPEG's XMP marker changes; every other byte stays.
std::string JpegWithRating(const std::string& jpeg, int stars) {
    const QByteArray packet = WithRating(xmp::PacketOfJpeg(jpeg), stars);
    return packet.isEmpty() ? std::string() : xmp::JpegWithPacket(jpeg, packet);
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
        if (!rated.empty() && WriteAtomically(hostPath, rated)) {
            // A sidecar left from a time the file could not be written is read after the file and would
            // give the old rating back: it follows.
            if (::access(SidecarPath(hostPath).c_str(), F_OK) == 0 && WriteSidecar(hostPath, stars) == Stored::Failed)
                return Stored::Failed;
            return Stored::InFile;
        }
    }
    // A RAW or HEIF file, or one that would not take it (read-only, damaged).
    return WriteSidecar(hostPath, stars);
}

}  // namespace rating
