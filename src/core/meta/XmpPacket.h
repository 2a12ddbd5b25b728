#pragma once

#include <QByteArray>
#include <string>

// What saving changes in a picture's XMP packet, and the packet's place in a JPEG file.
namespace xmp {

// The packet as saved with a width x height picture: its own orientation (tiff:Orientation) 1, as
// the pixels are saved upright, and its size fields (exif:PixelXDimension and PixelYDimension,
// tiff:ImageWidth and ImageLength) the picture's, each where the packet has it. Byte for byte the
// same packet when none of them needs a change or it cannot be parsed.
QByteArray ForSave(const QByteArray& packet, int width, int height);

// The packet of a JPEG's XMP APP1 marker; empty without one.
QByteArray PacketOfJpeg(const std::string& jpeg);

// The JPEG with its XMP APP1 marker's packet replaced (or one added after the other application
// markers); every other byte as it was. Empty when the markers cannot be walked or the packet does
// not fit a marker.
std::string JpegWithPacket(const std::string& jpeg, const QByteArray& packet);

}  // namespace xmp
