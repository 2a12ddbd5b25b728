#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class Image;

// The memory the album's thumbnails may hold together. An album whose thumbnails all fit keeps every
// one; a larger album keeps those of a window of pictures around what the views show (as many as the
// bytes allow, never fewer than a few screens) and lets the others' pixels go, to be made again, from
// the disk cache, when the window comes back to them. Only pixels go: texts, sizes, camera data and
// ratings stay on the records.
class ThumbnailBudget {
public:
    using Pictures = std::vector<std::unique_ptr<Image>>;
    struct Window {
        int first = 0;
        int end = 0;
        bool Contains(int index) const { return index >= first && index < end; }
        int Size() const { return end - first; }
        bool operator==(const Window& o) const { return first == o.first && end == o.end; }
        bool operator!=(const Window& o) const { return !(*this == o); }
    };
    struct Held {
        size_t count = 0;
        size_t bytes = 0;
    };

    // 128 MiB: at the desktop's largest cells (256 pixels) some 680 thumbnails, 8 to 20 screens of
    // cells, so the workers stay screens ahead of any scrolling; 17 000 of the device's 50-pixel ones.
    // ORVANEL_THUMBNAIL_MEMORY (bytes) overrides.
    static size_t DefaultBytes();
    explicit ThumbnailBudget(size_t bytes = DefaultBytes()) : m_bytes(bytes) {}
    void SetBytes(size_t bytes) { m_bytes = bytes; }
    size_t Bytes() const { return m_bytes; }

    // The most one thumbnail made for `box` holds: a square bitmap of that edge and its bookkeeping.
    static size_t BytesFor(int box);
    // The pictures of an album of `count` that may hold thumbnails made for `box`: all of them when
    // they fit, else a window around `centre` at least three times the `shown` cells.
    Window WindowFor(int count, int centre, int shown, int box) const;

    // Lets go the thumbnails outside `window`, except where the record holds its picture (edited, or
    // decoded to be shown): only a record whose thumbnail is the file's can make it again as it was.
    // Returns how many went.
    static int Evict(const Pictures& pictures, Window window);
    // The same for the pictures from `first` up to `end` (all of them outside the window).
    static int EvictRange(const Pictures& pictures, int first, int end);
    // The same for one record; true when its thumbnail went.
    static bool Evict(Image& picture);
    // The distinct thumbnails the records hold (records of one file share one) and their bytes.
    static Held Measure(const Pictures& pictures);

private:
    size_t m_bytes;
};
