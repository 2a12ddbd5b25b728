#include "album/ThumbnailBudget.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "core/Image.h"
#include "platform/gdi/Bitmap.h"

size_t ThumbnailBudget::DefaultBytes() {
    if (const char* text = std::getenv("ORVANEL_THUMBNAIL_MEMORY"); text && *text) {
        char* end = nullptr;
        const unsigned long long bytes = std::strtoull(text, &end, 10);
        if (end && *end == '\0') return size_t(bytes);
    }
    return size_t(128) << 20;
}

size_t ThumbnailBudget::BytesFor(int box) {
    box = std::max(box, 1);
    // The bitmap object and the shared pointer's block beside the pixels.
    constexpr size_t kOverhead = 128;
    return platform::Bitmap::StrideFor(size_t(box)) * size_t(box) + kOverhead;
}

ThumbnailBudget::Window ThumbnailBudget::WindowFor(int count, int centre, int shown, int box) const {
    if (count <= 0) return {};
    const size_t each = BytesFor(box);
    const size_t fit = m_bytes / each;
    if (size_t(count) <= fit) return {0, count};
    const size_t atLeast = size_t(std::max(shown, 1)) * 3;
    const int size = int(std::min<size_t>(std::max(fit, atLeast), size_t(count)));
    const int first = std::clamp(centre - (size - 1) / 2, 0, count - size);
    return {first, first + size};
}

bool ThumbnailBudget::Evict(Image& picture) {
    // A record whose pixel buffer was never made has no thumbnail, and asking would make the buffer.
    if (!picture.m_pixels.Made() || !picture.m_pixels->thumbBitmap || picture.m_loaded) return false;
    picture.m_pixels->SetThumbnail(nullptr);
    picture.m_thumbnailLoaded = false;
    picture.m_thumbnailEvicted = true;
    return true;
}

int ThumbnailBudget::Evict(const Pictures& pictures, Window window) {
    const int n = int(pictures.size());
    const int first = std::clamp(window.first, 0, n), end = std::clamp(window.end, first, n);
    return EvictRange(pictures, 0, first) + EvictRange(pictures, end, n);
}

int ThumbnailBudget::EvictRange(const Pictures& pictures, int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, int(pictures.size()));
    int evicted = 0;
    for (int i = first; i < end; ++i) evicted += Evict(*pictures[size_t(i)]) ? 1 : 0;
    return evicted;
}

ThumbnailBudget::Held ThumbnailBudget::Measure(const Pictures& pictures) {
    Held held;
    std::unordered_set<const platform::Bitmap*> shared;
    for (const auto& picture : pictures) {
        if (!picture->m_pixels.Made()) continue;
        const auto& bitmap = picture->m_pixels->thumbBitmap;
        if (!bitmap) continue;
        if (bitmap.use_count() > 1 && !shared.insert(bitmap.get()).second) continue;
        ++held.count;
        held.bytes += bitmap->ByteSize();
    }
    return held;
}
