#pragma once

#include <QHash>
#include <QString>
#include <memory>
#include <string>

namespace platform {
class Bitmap;
}

// A cache entry decoded by libpng straight into a thumbnail's bitmap (24-bit blue-green-red), with its
// texts: no image plugin to look up, no intermediate image and no copy, which made most of a cache
// hit's cost besides the inflating. Any PNG reads: palette, grey, 16-bit and interlaced rows are
// expanded, an alpha channel dropped.
struct ThumbnailPng {
    std::unique_ptr<platform::Bitmap> pixels;
    QHash<QString, QString> texts;
    int Width() const;
    int Height() const;
    QString Text(const QString& key) const { return texts.value(key); }
};

// False for anything but a PNG of at most `maxSide` pixels a side whose rows all decode. The caller
// has checked that every chunk lies within `bytes`.
bool DecodeThumbnailPng(const std::string& bytes, int maxSide, ThumbnailPng& out);
