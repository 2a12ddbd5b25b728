#pragma once

#include <QByteArray>
#include <string>

// The EXIF of a TIFF file, which keeps it in its own directories (IFD0's descriptive tags and the
// EXIF, GPS and interoperability directories) rather than in a block: read out as the block a JPEG
// carries ("Exif\0\0" and a TIFF structure) and written back into a TIFF. Through Exiv2, which knows
// every tag's type and rewrites a TIFF's directories keeping its picture data. The tags that describe
// how the file's own pixels are stored (sizes, strips, compression, the profile, the XMP packet) and
// any embedded thumbnail never go across.
namespace tiffexif {

// The block of the TIFF file at `hostPath`, its orientation 1 (the pixels are decoded upright); empty
// when the file has no such tags or cannot be read.
QByteArray Read(const std::string& hostPath);

// Writes the tags of `block` into the TIFF file open for writing as `fd` (a save's temporary file,
// read back through /proc and rewritten through `fd` from its start). False only when the file could
// not be read or written; a block that cannot be parsed is left out.
bool Write(int fd, const QByteArray& block);

}  // namespace tiffexif
