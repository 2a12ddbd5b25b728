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

// DateTimeOriginal of the EXIF IFD ("YYYY:MM:DD HH:MM:SS", when the picture was taken), or empty
// when the block has none or it is not a date.
QString ReadDateTaken(const uint8_t* data, size_t size);

// The block as it is saved with a picture that was turned upright: orientation 1 and no embedded
// thumbnail (IFD1 unlinked, its picture data cut when they end the block), which would show the old
// turn.
QByteArray Upright(const QByteArray& block);

// The block with the picture's size in pixels (ImageWidth/ImageLength of IFD0, PixelXDimension/
// PixelYDimension of the EXIF IFD, where the block has them) set to width x height.
QByteArray WithPixelSize(const QByteArray& block, int width, int height);

}  // namespace exif
