#include "platform/gdi/BitmapImage.h"

#include <QImageWriter>

namespace platform {

namespace {
QImage::Format ImageFormat(const Bitmap& bitmap) {
    // A 32-bit pixel with its fourth byte at 255 is the little-endian word 0xffRRGGBB.
    return bitmap.Format() == PixelFormat::Bgrx32 ? QImage::Format_RGB32 : QImage::Format_BGR888;
}
}  // namespace

QImage WrapAsImage(Bitmap& bitmap) {
    QImage image(bitmap.Bits(), bitmap.PixelWidth(), bitmap.PixelHeight(), qsizetype(bitmap.Stride()),
                 ImageFormat(bitmap));
    image.setDevicePixelRatio(bitmap.Scale());
    return image;
}

QImage WrapAsImage(const Bitmap& bitmap) {
    QImage image(bitmap.Bits(), bitmap.PixelWidth(), bitmap.PixelHeight(), qsizetype(bitmap.Stride()),
                 ImageFormat(bitmap));
    image.setDevicePixelRatio(bitmap.Scale());
    return image;
}

bool SavePng(const Bitmap& bitmap, const QString& path) {
    QImageWriter writer(path, "png");
    return writer.write(WrapAsImage(bitmap));
}

}  // namespace platform
