#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>

#include "album/ThumbnailPngRead.h"

class Image;

// What the album's own thumbnail cache and the desktop's shared one have in common: entries are PNG
// files named by the MD5 of the picture's file URI, and they hold what identifies that file.
namespace thumbentry {

// The picture's file now: its URI, modification time in whole seconds and size.
struct FileStamp {
    QByteArray uri;
    qint64 mtime = 0;
    quint64 size = 0;
};
// False for a record without a plain file.
bool StampOf(const Image& picture, FileStamp& stamp);

// md5(uri) in hex, + ".png".
std::string EntryName(const QByteArray& uri);

// Makes `folder` and its missing parents with mode 0700; false unless it is a folder now.
bool MakePrivateFolder(const std::string& folder);

// Reads the entry at `path` as a picture of at most `maxSide` pixels a side, refusing files over
// `maxBytes` and any whose chunks do not fit its bytes before the decoder sees it.
bool ReadEntry(const std::string& path, size_t maxBytes, int maxSide, ThumbnailPng& entry);

// Whether the entry's Thumb::URI and Thumb::MTime name the file as it is now, and Thumb::Size does
// where the entry has it (or always, with `sizeRequired`).
bool NamesFile(const ThumbnailPng& entry, const FileStamp& stamp, bool sizeRequired);

// The thumbnail `made` holds as an entry: its pixels, the file's keys, the picture's source size and
// texts (ours, percent-encoded), `version` and, where known, the file's MIME type.
QByteArray EncodeEntry(const Image& made, const FileStamp& stamp, const char* version,
                       const char* mimeType = nullptr);
// The entry's version of ours; empty for an entry another program made.
QString VersionOf(const ThumbnailPng& entry);
// Thumb::Image::Width and Height, or 0 x 0 when missing or out of range.
void SourceSizeOf(const ThumbnailPng& entry, int& width, int& height);
// Gives `made` the entry's pixels as its thumbnail, the source size, the file size and, from an entry
// of ours, the texts. False when the size is not a picture's.
bool TakeEntry(ThumbnailPng& entry, int sourceWidth, int sourceHeight, const FileStamp& stamp, Image& made);

}  // namespace thumbentry
