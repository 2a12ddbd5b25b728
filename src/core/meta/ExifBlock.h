#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// The few things the program reads from or changes in an EXIF block (the data of a JPEG APP1 marker:
// "Exif\0\0" and a TIFF structure). Every offset is checked against the block; a block that cannot be
// read counts as having no orientation and is kept unchanged.
namespace exif {

// The EXIF orientation 1 ... 8 of IFD0, or 0 when the block has none or cannot be read.
int ReadOrientation(const uint8_t* data, size_t size);

// When the picture was taken ("YYYY:MM:DD HH:MM:SS"): DateTimeOriginal of the EXIF IFD, else IFD0's
// DateTime, each only when it is a date (DateText); empty when neither is. The camera data read
// through Exiv2 follow the same rule, so a picture has one date whichever read it.
QString ReadDateTaken(const uint8_t* data, size_t size);

// The first 19 characters of `text` when they are a date of that shape with a year other than 0000
// (a clock never set writes spaces or zeros), else empty.
QString DateText(const char* text, size_t length);

// The block as it is saved with a picture that was turned upright: orientation 1 and no embedded
// thumbnail (IFD1 unlinked, its picture data cut when they end the block), which would show the old
// turn.
QByteArray Upright(const QByteArray& block);

// The block with the picture's size in pixels (ImageWidth/ImageLength of IFD0, PixelXDimension/
// PixelYDimension of the EXIF IFD, where the block has them) set to width x height.
QByteArray WithPixelSize(const QByteArray& block, int width, int height);

}  // namespace exif
