#pragma once

#include <QString>
#include <memory>

#include "platform/gdi/Bitmap.h"

namespace platform::shell {

// The platform picture loader: any format Qt's image readers know (GIF, BMP, PNG, TGA, WebP, ...),
// first frame, as a 24-bit bitmap. Null on any failure, including pictures beyond the bitmap limits.
std::unique_ptr<Bitmap> LoadImageFile(const QString& devicePath);

}  // namespace platform::shell
