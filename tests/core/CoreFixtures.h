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
// (tileSize 0: strips), and an orientation tag when it is not 1.
bool WriteTiff(const std::string& path, const platform::Bitmap& picture, uint32_t rowsPerStrip,
               uint32_t tileSize = 0, int orientation = 1);

// Writes a JPEG with libjpeg directly: quality 90, progressive when asked.
bool WriteJpeg(const std::string& path, const platform::Bitmap& picture, bool progressive = false);

// The APP7 markers of a JPEG file's bytes, each as its data bytes.
std::vector<std::string> App7Markers(const std::string& bytes);
// The markers with code `code` (0xE1 APP1, ...) before the first scan, each as its data bytes.
std::vector<std::string> MarkersOf(const std::string& bytes, uint8_t code);
// The JPEG bytes with one marker of `code` holding `data` inserted right after the start marker.
std::string WithMarker(const std::string& jpeg, uint8_t code, const std::string& data);
// An EXIF APP1 block with orientation `orientation` in IFD0 (none when 0), big-endian when asked,
// and an IFD1 thumbnail of `thumbnail` bytes at the block's end when that is not empty.
std::string ExifBlock(int orientation, bool bigEndian = false, const std::string& thumbnail = {});

// The stored form of `upright` for EXIF orientation 1 ... 8: what a camera writes so that the
// orientation turns it back into `upright`.
std::unique_ptr<platform::Bitmap> StoredForOrientation(const platform::Bitmap& upright, int orientation);
// Four flat quarters (red, green, blue, white from top left, row by row), which survive JPEG.
std::unique_ptr<platform::Bitmap> Quarters(int w, int h);
// The colour (blue, green, red) at the centre of each quarter, top left first, row by row.
std::vector<std::vector<int>> QuarterColours(const platform::Bitmap& picture);

// Largest difference of any channel between two pictures of the same size.
int MaxDifference(const platform::Bitmap& a, const platform::Bitmap& b);

}  // namespace fixtures
