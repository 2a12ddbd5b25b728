/*
 * Lends a bitmap's pixel memory to QImage, and saves PNG files through that same view.
 */
#include "platform/gdi/BitmapImage.h"

#include <QImageWriter>

namespace platform {

QImage WrapAsImage(Bitmap& bitmap) {
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Stride()),
                  QImage::Format_BGR888);
}

QImage WrapAsImage(const Bitmap& bitmap) {
    // Here Bits() returns a const pointer, which selects QImage's read-only constructor.
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), qsizetype(bitmap.Stride()),
                  QImage::Format_BGR888);
}

bool SavePng(const Bitmap& bitmap, const QString& path) {
    QImageWriter writer(path, "png");
    return writer.write(WrapAsImage(bitmap));
}

}  // namespace platform
