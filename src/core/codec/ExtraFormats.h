#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gdi/Bitmap.h"

// The picture formats read through their own libraries rather than the platform loader: HEIF and
// AVIF (libheif), JPEG XL (libjxl) and the previews cameras store in their RAW files (LibRaw). A
// format whose library was missing at build time is simply not known.
namespace extraformats {

enum class Kind { None, Heif, Jxl, Raw };

struct Request {
    // A thumbnail: an embedded small picture is taken when its long side reaches `thumbnailSide`.
    bool thumbnail = false;
    int thumbnailSide = 50;
};

struct Decoded {
    std::unique_ptr<platform::Bitmap> bitmap;  // upright, 24-bit blue-green-red
    // The size of the picture the file holds, upright; a thumbnail may be smaller.
    uint32_t sourceWidth = 0;
    uint32_t sourceHeight = 0;
    QByteArray icc;  // the file's colour profile (a synthesised one for HEIF's coded colours); may be empty
    // The EXIF orientation still to apply to `bitmap` (the RAW previews); 1 when it is upright.
    int orientation = 1;
    // For a RAW file: the sensor's size; 0 otherwise.
    uint32_t sensorWidth = 0;
    uint32_t sensorHeight = 0;
    // Why a decode failed, in the library's words; empty on success.
    std::string reason;
};

// The kind a file of this extension (any letter case) is read as, by its first bytes where the format
// has a signature: HEIF/AVIF by their "ftyp" brand, JPEG XL by its codestream or container signature.
// RAW files are TIFF-like or of their own make: their extension decides.
Kind KindOf(const uint8_t* head, size_t length, const QString& extension);
// Whether this extension is one of the formats above (and its library was built in).
bool IsExtraType(const QString& extension);
// KindOf for the first bytes of the plain file at `host`; Kind::None when it cannot be read.
Kind KindOfFile(const std::string& host, const QString& extension);
// The extensions folder scans and the open dialog list for these formats, lower case.
const char* const* Extensions(size_t& count);
bool Available(Kind kind);

// Reads the file at `host` (a plain file only, never waiting on a pipe) and decodes it. False with the
// reason set and the platform's last error set (NotEnoughMemory for a picture above the bitmap limit).
bool DecodeFile(const std::string& host, Kind kind, const Request& request, Decoded& out);
// The same for bytes in memory, for the fuzzers and tests.
bool DecodeBytes(const uint8_t* data, size_t size, Kind kind, const Request& request, Decoded& out);

// Shared by the decoders: whether a picture of this size may be held at all.
bool FitsBitmap(uint64_t width, uint64_t height);
// Copies interleaved RGB (or RGBA when `channels` is 4) rows into a new 24-bit bitmap; null on failure.
std::unique_ptr<platform::Bitmap> BitmapFromRgb(const uint8_t* rgb, int width, int height, size_t stride,
                                                int channels);

}  // namespace extraformats
