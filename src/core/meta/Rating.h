#pragma once

#include <QByteArray>
#include <string>

// A picture's rating, 0 to 5 stars, kept where other programs read it: Xmp.xmp.Rating in the file's
// XMP packet, or in a NAME.xmp sidecar beside a file that cannot take it.
namespace rating {

enum class Stored { InFile, InSidecar, Failed };

// JPEG, TIFF, PNG and WebP files take it inside (a JPEG's XMP marker alone is replaced, every other
// byte stays); RAW, HEIF and any file that cannot be written get the sidecar. The file is replaced
// atomically. Failed (with the last error) when neither could be written or `stars` is out of range.
Stored Write(const std::string& hostPath, int stars);

// NAME.xmp beside NAME.EXT.
std::string SidecarPath(const std::string& hostPath);

// The packet with Xmp.xmp.Rating set (a new packet when `packet` is empty); empty when it cannot be
// parsed.
QByteArray WithRating(const QByteArray& packet, int stars);

// The rating a sidecar gives, -1 without one.
int ReadSidecar(const std::string& hostPath);

}  // namespace rating
