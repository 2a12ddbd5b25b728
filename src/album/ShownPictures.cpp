#include "album/ShownPictures.h"

#include <algorithm>

#include "core/Image.h"

const PixelBuffer* ShownPictures::Find(const Image& record) const {
    for (const Entry& e : entries_)
        if (e.record == &record && e.name == record.GetName() && e.folder == record.GetFolder()) return e.pixels.get();
    return nullptr;
}

const PixelBuffer* ShownPictures::Make(Image& record, int maxWidth, int maxHeight, int boxWidth, int boxHeight) {
    PixelBuffer shown;
    if (!record.LoadForView(maxWidth, maxHeight, boxWidth, boxHeight, shown)) {
        Drop(record);
        return nullptr;
    }
    return Put(record, std::move(shown));
}

const PixelBuffer* ShownPictures::Put(const Image& record, PixelBuffer&& shown) {
    Drop(record);
    entries_.push_back({&record, record.GetName(), record.GetFolder(), std::make_unique<PixelBuffer>(std::move(shown))});
    return entries_.back().pixels.get();
}

void ShownPictures::Drop(const Image& record) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.record == &record; }),
                   entries_.end());
}

void ShownPictures::KeepOnly(const std::vector<const Image*>& records) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) {
                                      return std::find(records.begin(), records.end(), e.record) == records.end();
                                  }),
                   entries_.end());
}

size_t ShownPictures::Bytes() const {
    size_t bytes = 0;
    for (const Entry& e : entries_)
        if (e.pixels->bitmap) bytes += e.pixels->bitmap->ByteSize();
    return bytes;
}

float ShownPictures::Detail(const PixelBuffer& shown) {
    if (!shown.bitmap || shown.width == 0) return 0.0f;
    return float(shown.bitmap->Width()) / float(shown.width);
}

bool ShownPictures::Covers(const PixelBuffer& shown, float pixelsPerPicturePixel) {
    // A thousandth's slack: a fitted zoom and the copy's rounded-up size meet exactly at the edge.
    return pixelsPerPicturePixel <= Detail(shown) * 1.001f;
}
