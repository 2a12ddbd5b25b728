#pragma once

#include <QByteArray>

class QImage;

// The PNG bytes of a cache entry: `image` (24-bit) with its texts as uncompressed tEXt chunks, which
// every PNG reader reads. The rows are Up-filtered and deflated as runs (zlib's RLE strategy): several
// times faster to make than the library's default, and on photos' thumbnails about 8 % larger than
// Paeth-filtered rows but undone in about half the time, which a cache read far more often than
// written pays at every hit. Empty when it cannot be encoded.
QByteArray EncodeThumbnailPng(const QImage& image);
