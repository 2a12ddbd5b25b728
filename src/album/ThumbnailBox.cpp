#include <algorithm>
#include <cstdint>

#include "album/OvViewDoc.h"
#include "album/ThumbnailPool.h"
#include "core/Image.h"

namespace {
// Whether a thumbnail made for a smaller box falls short of `box`: its long side reaches neither the
// box nor its picture's (one pixel less, as fitting truncates).
bool FallsShort(const Image& picture, int box) {
    const PixelBuffer& px = *picture.m_pixels;
    if (!picture.m_exists || !picture.m_thumbnailLoaded || !px.thumbBitmap) return false;
    const int source = std::max(px.sourceWidth, px.sourceHeight);
    const int wanted = source > 0 ? std::min(box, source) : box;
    return std::max(px.thumbWidth, px.thumbHeight) + 1 < wanted;
}
}  // namespace

void COvViewDoc::SetThumbnailBox(int box) {
    box = std::clamp(box, 1, 4096);
    if (box == m_thumbnailBox) return;
    const bool larger = box > m_thumbnailBox;
    m_thumbnailBox = box;
    // Jobs under way and the thumbnails kept for a file's other records are of the old box.
    if (m_thumbnailPool) m_thumbnailPool->Reset();
    if (!larger) return;
    for (const auto& picture : m_pictures)
        if (FallsShort(*picture, box)) picture->m_thumbnailLoaded = false;
}

int COvViewDoc::ThumbnailCentre() const {
    const int count = int(m_pictures.size());
    if (m_shownCount <= 0 || m_shownFirst >= count) return m_current;
    const int first = std::max(m_shownFirst, 0);
    const int end = int(std::min<int64_t>(int64_t(m_shownFirst) + m_shownCount, count));
    // Outwards from here the next picture after each step is taken first: an even count's extra cell
    // lies after the middle, so the shown ones all come before any beyond them.
    return first + (end - first - 1) / 2;
}
