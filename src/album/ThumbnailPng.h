#pragma once

#include <QByteArray>

class QImage;

// The PNG bytes of a cache entry: `image` (24-bit) with its texts as uncompressed tEXt chunks, which
// every PNG reader reads. The rows are Paeth-filtered and deflated as runs (zlib's RLE strategy):
// on photos' thumbnails that is as small as the library's default and several times faster to make.
// Empty when it cannot be encoded.
QByteArray EncodeThumbnailPng(const QImage& image);
