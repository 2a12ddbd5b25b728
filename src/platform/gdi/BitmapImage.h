#pragma once

#include <QImage>
#include <QString>

#include "platform/gdi/Bitmap.h"

namespace platform {

// A QImage over the bitmap's own pixels (Format_BGR888 or Format_RGB32, the bitmap's stride), without
// copying: painting it shows the bitmap as it is now. The bitmap must outlive the image and every copy
// of it. The const form is read-only: writing to it detaches a private copy. Its device pixel ratio is
// the bitmap's scale.
QImage WrapAsImage(Bitmap& bitmap);
QImage WrapAsImage(const Bitmap& bitmap);

// Writes the bitmap's pixels as a PNG file; false when it cannot be written.
bool SavePng(const Bitmap& bitmap, const QString& path);

}  // namespace platform
