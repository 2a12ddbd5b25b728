// Writers for the picture formats of the sample album. Each returns false when the file could not be written.
#pragma once

#include <QImage>
#include <QString>

namespace samples {

bool writeJpeg(const QImage& image, const QString& path, int quality);
// 8-bit RGB in strips; LZW with horizontal differencing, or no compression.
bool writeTiff(const QImage& image, const QString& path, bool lzw, const QString& description);
// 24-bit, bottom-up, no compression.
bool writeBmp(const QImage& image, const QString& path);
// 256 colours chosen by median cut; Floyd-Steinberg dithering when dither is set.
bool writeGif(const QImage& image, const QString& path, bool dither);

}  // namespace samples
