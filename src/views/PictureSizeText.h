#pragma once

#include <QString>

struct PixelBuffer;

// The picture size of the on-screen information: "1600x1200" as held, or "1600x1200 shown at
// 800x600" when the decode limit holds it smaller than its file.
QString PictureSizeText(const PixelBuffer& pixels);
