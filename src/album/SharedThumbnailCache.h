#pragma once

#include <string>

class Image;

// The thumbnail cache the desktop's programs share ($XDG_CACHE_HOME/thumbnails): a folder for each
// size, "normal" 128, "large" 256, "x-large" 512 and "xx-large" 1024 pixels, entries named by the MD5 of
// the file URI and holding its URI and modification time. What a file manager showed opens here
// without decoding, and what is decoded here serves the file manager.
//
// Entries from other programs are outside input: read only when every chunk fits, no larger than
// their folder's size, and taken only while they name the file as it is now.
class SharedThumbnailCache {
public:
    // `base` is the "thumbnails" folder; an empty one turns the cache off.
    explicit SharedThumbnailCache(std::string base = std::string());
    // $XDG_CACHE_HOME/thumbnails, or "" without a home.
    static std::string DefaultBase();

    static constexpr int kLargestEdge = 1024;
    // The size of the smallest folder whose thumbnails cover `box`; 0 above the largest.
    static int FolderEdge(int box);
    // "normal", "large", "x-large", "xx-large" for the four sizes, else "".
    static const char* FolderName(int edge);

    bool Enabled() const { return !m_base.empty(); }
    // Fills `made` (a fresh record of the file) as LoadThumbnail(box) would, from an entry of its own
    // folder or a larger one, reduced to the box. The picture's size is the file header's (Qt's
    // reader, or the JPEG markers, which also give the texts), else the entry's
    // Thumb::Image::Width/Height; entries of ours carry the texts. False on a miss.
    bool Load(Image& made, int box) const;
    // Keeps the thumbnail `made` holds (sRGB, made for FolderEdge(box)) in its folder: written to a
    // temporary file beside the entry and renamed over it, mode 0600. False when nothing was stored.
    bool Store(const Image& made, int box) const;
    // Removes the temporary files of writers that were killed.
    void Trim() const;

    std::string FolderFor(int edge) const;

private:
    std::string m_base;
};
