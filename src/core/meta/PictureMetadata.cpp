#include "core/meta/PictureMetadata.h"

#include "core/meta/ExifBlock.h"
#include "core/meta/XmpPacket.h"

QByteArray PictureMetadata::ExifToSave(int width, int height) const {
    const bool sameShape = heldWidth == 0 || (width == heldWidth && height == heldHeight);
    return exif::WithPixelSize(orientation == 1 && sameShape && !turned ? exif : exif::Upright(exif), width, height);
}

QByteArray PictureMetadata::XmpToSave(int width, int height) const {
    return xmp::ForSave(xmp, width, height);
}
