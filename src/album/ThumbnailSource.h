#pragma once

#include <cstdint>

#include "album/SharedThumbnailCache.h"
#include "album/ThumbnailCache.h"

class Image;

// Where a worker's thumbnail comes from: the desktop's shared cache where it is on, else the album's
// own cache, else the decoder, whose result goes into the cache in use. Shared between the worker
// threads; each call works on a record of its own.
class ThumbnailSource {
public:
    ThumbnailSource(ThumbnailCache own, SharedThumbnailCache shared = SharedThumbnailCache());

    // Makes the thumbnail of `made`, a fresh record of its file, for `box`.
    void Make(Image& made, int box) const;
    // Only from the cache Make would use, no decode and no camera data read: false when it has no
    // entry for the file as it is now.
    bool LoadCached(Image& made, int box) const;
    // Tidies the caches once (off the user-interface thread).
    void Trim() const;

    // What the thumbnails of this process came from so far.
    struct Counts {
        uint64_t decoded = 0;
        uint64_t ownServed = 0;
        uint64_t sharedServed = 0;
        uint64_t sharedStored = 0;
    };
    static Counts Totals();

private:
    // A decode for the shared cache: made for its folder's size in sRGB, kept, then fitted to the box
    // and turned to the screen's colours.
    void DecodeForShared(Image& made, int box) const;

    ThumbnailCache m_own;
    SharedThumbnailCache m_shared;
};
