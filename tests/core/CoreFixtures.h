#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Image.h"
#include "platform/gdi/Bitmap.h"

namespace fixtures {

// A record for a host file, as the album makes it: class and type from the extension, file present.
std::unique_ptr<Image> RecordFor(const std::string& hostPath);

// A w × h picture whose every pixel differs from its neighbours: blue = x, green = y, red = x + 3y
// (each modulo 256), so mirrored, shifted or swapped channels show.
std::unique_ptr<platform::Bitmap> Pattern(int w, int h);
// Smooth photo-like content that JPEG keeps close to the original.
std::unique_ptr<platform::Bitmap> Smooth(int w, int h);

// Gives the record a loaded full picture (type taken from its name).
void GivePicture(Image& image, std::unique_ptr<platform::Bitmap> picture);

// Writes an RGB TIFF with libtiff: pixels from the bitmap, rows per strip or tiles as asked
// (tileSize 0: strips).
bool WriteTiff(const std::string& path, const platform::Bitmap& picture, uint32_t rowsPerStrip,
               uint32_t tileSize = 0);

// Writes a JPEG with libjpeg directly: quality 90, progressive when asked.
bool WriteJpeg(const std::string& path, const platform::Bitmap& picture, bool progressive = false);

// The APP7 markers of a JPEG file's bytes, each as its data bytes.
std::vector<std::string> App7Markers(const std::string& bytes);

// Largest difference of any channel between two pictures of the same size.
int MaxDifference(const platform::Bitmap& a, const platform::Bitmap& b);

}  // namespace fixtures
