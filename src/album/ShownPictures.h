#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "core/PixelBuffer.h"

class Image;

// Pictures decoded only for their view (Image::LoadForView): the current picture until something
// needs its pixels, and the neighbours. Held beside the records rather than in them, so no edit,
// save or dialog that takes a record's picture can ever take one of these reduced copies for it.
// Each copy keeps the real picture's width and height; only its bitmap is smaller.
class ShownPictures {
public:
    const PixelBuffer* Find(const Image& record) const;
    // Decodes `record` for a view of boxWidth x boxHeight pixels. The copy made, or null when the
    // record decoded whole instead (the view needs all of it) or failed: the record tells which.
    const PixelBuffer* Make(Image& record, int maxWidth, int maxHeight, int boxWidth, int boxHeight);
    // Keeps a copy decoded elsewhere (the start-up worker's) for `record`, in place of any it had.
    const PixelBuffer* Put(const Image& record, PixelBuffer&& shown);
    void Drop(const Image& record);
    // Drops every copy whose record is not one of these.
    void KeepOnly(const std::vector<const Image*>& records);
    void Clear() { entries_.clear(); }
    size_t Bytes() const;

    // The picture's pixels a copy's pixel stands for across: 1 for a whole picture, 0.25 for a
    // quarter-scale copy. A view may show the copy while it draws no more than this many
    // destination pixels per picture pixel.
    static float Detail(const PixelBuffer& shown);
    static bool Covers(const PixelBuffer& shown, float pixelsPerPicturePixel);

private:
    struct Entry {
        const Image* record;
        // A record given back to the pool may come again as another file's: the name tells.
        QString name, folder;
        std::unique_ptr<PixelBuffer> pixels;
    };
    std::vector<Entry> entries_;
};
