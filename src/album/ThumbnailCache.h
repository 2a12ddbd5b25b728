#pragma once

#include <cstdint>
#include <string>

class Image;

// Thumbnails as the decoders made them, kept between runs so that a folder seen before fills in at
// once. Entries are keyed and checked the way the freedesktop.org thumbnail cache does it: the file is
// the MD5 of the picture's file URI, and it holds the picture's modification time and size, so a
// picture changed since is decoded again. The pixels are stored losslessly (PNG), with the source
// size and the file's texts beside them, so a thumbnail from the cache equals one decoded now.
//
// Safe to use from several threads at once: every store is a file of its own, put in place by rename.
class ThumbnailCache {
public:
    // `folder` is made (0700) when needed; an empty folder turns the cache off.
    ThumbnailCache(std::string folder, uint64_t capBytes);

    // $XDG_CACHE_HOME/orvanel/thumbnails, or "" without a home.
    static std::string DefaultFolder();
    // Whether `png` is a PNG whose every chunk lies within its bytes, up to IEND. libpng sizes a text
    // chunk's buffer by the length the chunk claims: a forged entry of a few hundred bytes could ask
    // for gigabytes, so nothing else is handed to it.
    static bool ChunksFit(const std::string& png);
    static constexpr uint64_t kDefaultCap = uint64_t(256) << 20;

    // Fills `made` (a fresh record of the file) as LoadThumbnail(box) would; false on a miss. Each
    // box has entries of its own.
    bool Load(Image& made, int box = 50) const;
    // Keeps what LoadThumbnail(box) made on `made`. Failures only mean a later miss.
    void Store(const Image& made, int box = 50) const;
    // Removes the oldest entries while the folder holds more than the cap.
    void Trim() const;

    const std::string& Folder() const { return m_folder; }

private:
    std::string EntryPath(const std::string& uri, int box) const;

    std::string m_folder;
    uint64_t m_cap;
};
