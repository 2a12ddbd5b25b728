#pragma once

#include <QString>
#include <memory>

#include "platform/gdi/Bitmap.h"

namespace platform::shell {

// The platform picture loader: any format Qt's image readers know (GIF, BMP, PNG, TGA, WebP, ...),
// first frame only, turned upright by its orientation metadata, as a 24-bit bitmap. Null on any
// failure: not a plain file, a format or content Qt cannot read, a side above 65535, or pixels that
// would exceed Bitmap::AllocationLimit().
// The file's colour profile (PNG iCCP, WebP ICCP, ...) goes to `icc` when given, empty when none,
// and the number of frames of an animation (1 for a still picture) to `frameCount`.
std::unique_ptr<Bitmap> LoadImageFile(const QString& devicePath, QByteArray* icc = nullptr,
                                      int* frameCount = nullptr);

}  // namespace platform::shell
