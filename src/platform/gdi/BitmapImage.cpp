#include "platform/gdi/BitmapImage.h"

#include <QImageWriter>

namespace platform {

QImage WrapAsImage(Bitmap& bitmap) {
    QImage image(bitmap.Bits(), bitmap.PixelWidth(), bitmap.PixelHeight(), qsizetype(bitmap.Stride()),
                 QImage::Format_BGR888);
    image.setDevicePixelRatio(bitmap.Scale());
    return image;
}

QImage WrapAsImage(const Bitmap& bitmap) {
    QImage image(bitmap.Bits(), bitmap.PixelWidth(), bitmap.PixelHeight(), qsizetype(bitmap.Stride()),
                 QImage::Format_BGR888);
    image.setDevicePixelRatio(bitmap.Scale());
    return image;
}

bool SavePng(const Bitmap& bitmap, const QString& path) {
    QImageWriter writer(path, "png");
    return writer.write(WrapAsImage(bitmap));
}

}  // namespace platform
