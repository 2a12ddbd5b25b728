#include "core/meta/TiffExif.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <exiv2/exiv2.hpp>

#include "core/meta/CameraData.h"
#include "platform/fs/HostFiles.h"

namespace tiffexif {

namespace {

const char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};
constexpr size_t kLargestFile = size_t(1) << 31;

// IFD0 tags of the file's own storage: its size, layout, compression and colour data, each file's
// own (the profile and the XMP packet are carried on their own).
bool IsStorageTag(uint16_t tag) {
    switch (tag) {
        case 0x00FE: case 0x00FF:                            // (New)SubfileType
        case 0x0100: case 0x0101: case 0x0102: case 0x0103:  // sizes, bits, compression
        case 0x0106: case 0x010A:                            // photometric, fill order
        case 0x0111: case 0x0115: case 0x0116: case 0x0117:  // strips, samples
        case 0x0118: case 0x0119: case 0x011C:               // sample range, planar
        case 0x013D: case 0x0140:                            // predictor, colour map
        case 0x0142: case 0x0143: case 0x0144: case 0x0145:  // tiles
        case 0x014A: case 0x0152: case 0x0153:               // sub-IFDs, extra samples, format
        case 0x0201: case 0x0202:                            // an old JPEG's stream
        case 0x0211: case 0x0212: case 0x0213: case 0x0214:  // YCbCr
        case 0x02BC: case 0x8773:                            // XMP packet, ICC profile
        case 0x8649:                                         // Photoshop resources (their thumbnail)
            return true;
        default:
            return false;
    }
}

// The tags that describe the photo: IFD0's own, EXIF, GPS, interoperability and the makers' notes.
// Another page's or an embedded thumbnail's directory never.
Exiv2::ExifData Descriptive(const Exiv2::ExifData& all) {
    Exiv2::ExifData kept;
    for (const Exiv2::Exifdatum& d : all) {
        const std::string group = d.groupName();
        if (group == "Image") {
            if (IsStorageTag(d.tag())) continue;
        } else if (group != "Photo" && group != "GPSInfo" && group != "Iop" && !Exiv2::ExifTags::isMakerGroup(group)) {
            continue;
        }
        kept.add(d);
    }
    return kept;
}

// The descriptor is write-only and its file may have no name yet; /proc opens it for reading.
bool ReadBack(int fd, std::string& bytes) {
    const int in = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    const bool read = platform::fs::host::ReadAll(in, kLargestFile, bytes);
    ::close(in);
    return read;
}

bool WriteTo(int fd, const std::string& bytes) {
    if (::ftruncate(fd, 0) != 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

}  // namespace

QByteArray Read(const std::string& hostPath) {
    InitialiseExiv2();
    try {
        auto image = Exiv2::ImageFactory::open(hostPath);
        if (!image.get()) return {};
        image->readMetadata();
        Exiv2::ExifData exif = Descriptive(image->exifData());
        if (exif.empty()) return {};
        // The decoder applies the file's orientation: the block says so.
        if (const auto it = exif.findKey(Exiv2::ExifKey("Exif.Image.Orientation")); it != exif.end())
            exif["Exif.Image.Orientation"] = uint16_t(1);
        Exiv2::Blob blob;
        Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, exif);
        if (blob.empty()) return {};
        QByteArray block(kExifHeader, sizeof kExifHeader);
        block.append(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size()));
        return block;
    } catch (const std::exception&) {
        return {};
    }
}

bool Write(int fd, const QByteArray& block) {
    if (block.size() <= qsizetype(sizeof kExifHeader) || std::memcmp(block.constData(), kExifHeader, sizeof kExifHeader) != 0)
        return true;
    InitialiseExiv2();
    Exiv2::ExifData carried;
    try {
        Exiv2::ExifParser::decode(carried, reinterpret_cast<const Exiv2::byte*>(block.constData()) + sizeof kExifHeader,
                                  uint32_t(block.size() - qsizetype(sizeof kExifHeader)));
    } catch (const std::exception&) {
        return true;
    }
    carried = Descriptive(carried);
    if (carried.empty()) return true;
    std::string bytes;
    if (!ReadBack(fd, bytes)) return false;
    std::string rewritten;
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.data()), long(bytes.size()));
        if (!image.get()) return true;
        image->readMetadata();
        Exiv2::ExifData& exif = image->exifData();
        for (const Exiv2::Exifdatum& d : carried) {
            if (const auto it = exif.findKey(Exiv2::ExifKey(d.key())); it != exif.end()) exif.erase(it);
            exif.add(d);
        }
        // The packet the TIFF writer stored, byte for byte.
        image->writeXmpFromPacket(true);
        image->writeMetadata();
        Exiv2::BasicIo& io = image->io();
        io.seek(0, Exiv2::BasicIo::beg);
        const Exiv2::DataBuf data = io.read(long(io.size()));
        rewritten.assign(reinterpret_cast<const char*>(data.pData_), size_t(data.size_));
    } catch (const std::exception&) {
        return true;  // a block the library cannot write: the picture is saved without it
    }
    return rewritten.empty() || WriteTo(fd, rewritten);
}

}  // namespace tiffexif
