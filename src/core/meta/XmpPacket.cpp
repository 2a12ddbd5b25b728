#include "core/meta/XmpPacket.h"

#include <cstring>
#include <exiv2/exiv2.hpp>

#include "core/meta/CameraData.h"

namespace xmp {

namespace {

const char kXmpHeader[] = "http://ns.adobe.com/xap/1.0/";  // with its zero: 29 bytes
constexpr size_t kXmpHeaderLength = sizeof kXmpHeader;

struct Marker {
    bool walked = false;
    size_t at = 0, length = 0;  // the XMP marker whole, when found (length 0: none)
    size_t insertAt = 2;        // after the last application marker
};

Marker FindMarker(const std::string& jpeg) {
    Marker m;
    const size_t n = jpeg.size();
    if (n < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8) return m;
    size_t at = 2;
    for (;;) {
        if (at + 4 > n || uint8_t(jpeg[at]) != 0xFF) return m;
        const uint8_t marker = uint8_t(jpeg[at + 1]);
        if (marker < 0xE0 || marker > 0xEF) break;
        const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
        if (length < 2 || at + 2 + length > n) return m;
        if (marker == 0xE1 && !m.length && length - 2 > kXmpHeaderLength &&
            std::memcmp(jpeg.data() + at + 4, kXmpHeader, kXmpHeaderLength) == 0) {
            m.at = at;
            m.length = length + 2;
        }
        at += 2 + length;
        m.insertAt = at;
    }
    m.walked = true;
    return m;
}

}  // namespace

QByteArray ForSave(const QByteArray& packet, int width, int height) {
    // Most packets have none of these: they go as they are, unparsed.
    static const char* const kWords[] = {"Orientation", "PixelXDimension", "PixelYDimension", "ImageWidth",
                                         "ImageLength"};
    bool mentions = false;
    for (const char* word : kWords) mentions = mentions || packet.contains(word);
    if (!mentions || width <= 0 || height <= 0) return packet;
    try {
        InitialiseExiv2();
        Exiv2::XmpData data;
        if (Exiv2::XmpParser::decode(data, packet.toStdString()) != 0) return packet;
        bool changed = false;
        const auto follow = [&](const char* key, long value) {
            const auto it = data.findKey(Exiv2::XmpKey(key));
            if (it == data.end() || it->toLong() == value) return;
            it->setValue(std::to_string(value));
            changed = true;
        };
        follow("Xmp.tiff.Orientation", 1);
        follow("Xmp.exif.PixelXDimension", width);
        follow("Xmp.exif.PixelYDimension", height);
        follow("Xmp.tiff.ImageWidth", width);
        follow("Xmp.tiff.ImageLength", height);
        if (!changed) return packet;
        std::string out;
        const uint32_t wrapper = packet.trimmed().startsWith("<?xpacket") ? 0 : Exiv2::XmpParser::omitPacketWrapper;
        if (Exiv2::XmpParser::encode(out, data, Exiv2::XmpParser::useCompactFormat | wrapper) != 0) return packet;
        return QByteArray::fromStdString(out);
    } catch (const std::exception&) {
        return packet;
    }
}

QByteArray PacketOfJpeg(const std::string& jpeg) {
    const Marker m = FindMarker(jpeg);
    if (!m.length) return {};
    return QByteArray(jpeg.data() + m.at + 4 + kXmpHeaderLength, qsizetype(m.length - 4 - kXmpHeaderLength));
}

std::string JpegWithPacket(const std::string& jpeg, const QByteArray& packet) {
    const Marker m = FindMarker(jpeg);
    if (!m.walked || packet.isEmpty() || size_t(packet.size()) + kXmpHeaderLength + 2 > 0xFFFF) return {};
    const size_t length = size_t(packet.size()) + kXmpHeaderLength + 2;
    std::string segment = {char(0xFF), char(0xE1), char(length >> 8), char(length & 0xFF)};
    segment.append(kXmpHeader, kXmpHeaderLength);
    segment.append(packet.constData(), size_t(packet.size()));
    std::string out = jpeg;
    if (m.length)
        out.replace(m.at, m.length, segment);
    else
        out.insert(m.insertAt, segment);
    return out;
}

}  // namespace xmp
