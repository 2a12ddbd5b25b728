#include "core/meta/PictureMetadata.h"

#include "core/meta/ExifBlock.h"

QByteArray PictureMetadata::ExifToSave() const {
    return orientation == 1 ? exif : exif::Upright(exif);
}
