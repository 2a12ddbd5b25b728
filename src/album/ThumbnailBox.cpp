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

// Whether a thumbnail made for a larger box goes beyond `box`: shown reduced meanwhile, it is made
// again so that the thumbnails held follow the Thumbnail Size either way.
bool GoesBeyond(const Image& picture, int box) {
    const PixelBuffer& px = *picture.m_pixels;
    if (!picture.m_exists || !picture.m_thumbnailLoaded || !px.thumbBitmap) return false;
    return std::max(px.thumbWidth, px.thumbHeight) > box;
}
}  // namespace

void COvViewDoc::SetThumbnailBox(int box) {
    box = std::clamp(box, 1, 4096);
    if (box == m_thumbnailBox) return;
    const bool larger = box > m_thumbnailBox;
    m_thumbnailBox = box;
    // Jobs under way and the thumbnails kept for a file's other records are of the old box.
    if (m_thumbnailPool) m_thumbnailPool->Reset();
    for (const auto& picture : m_pictures)
        if (larger ? FallsShort(*picture, box) : GoesBeyond(*picture, box)) picture->m_thumbnailLoaded = false;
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

void COvViewDoc::SetShownPictures(int first, int count) {
    m_shownFirst = first;
    m_shownCount = count;
    if (m_thumbnailPool && count > 0) m_thumbnailPool->TakeShownAtOnce(*this, first, count);
    // What the window left goes at once, so the cells taken back add nothing to the memory held.
    KeepThumbnailsInBudget();
}

void COvViewDoc::TakeThumbnailsNear(int index) {
    if (m_thumbnailPool) m_thumbnailPool->TakeCachedNear(*this, index, 1);
}

ThumbnailBudget::Window COvViewDoc::ThumbnailWindow() const {
    return m_thumbnailBudget.WindowFor(int(m_pictures.size()), ThumbnailCentre(), m_shownCount, m_thumbnailBox);
}

void COvViewDoc::KeepThumbnailsInBudget() {
    const ThumbnailBudget::Window window = ThumbnailWindow(), before = m_trimmedWindow;
    const bool samePictures = m_pictures.data() == m_trimmedPictures && m_pictures.size() == m_trimmedCount;
    if (samePictures && window == before) return;
    m_trimmedWindow = window;
    m_trimmedPictures = m_pictures.data();
    m_trimmedCount = m_pictures.size();
    int evicted = 0;
    // Pictures set aside by Show Only Rated are in no view: theirs go once the whole album would not fit.
    const int whole = AlbumPictureCount();
    if (!samePictures && whole > int(m_pictures.size()) &&
        m_thumbnailBudget.WindowFor(whole, 0, m_shownCount, m_thumbnailBox).Size() < whole)
        for (Image* aside : m_filter.SetAside()) evicted += ThumbnailBudget::Evict(*aside) ? 1 : 0;
    if (window.Size() < int(m_pictures.size()) && samePictures) {
        evicted += ThumbnailBudget::EvictRange(m_pictures, before.first, std::min(before.end, window.first));
        evicted += ThumbnailBudget::EvictRange(m_pictures, std::max(before.first, window.end), before.end);
    } else if (window.Size() < int(m_pictures.size())) {
        evicted += ThumbnailBudget::Evict(m_pictures, window);
    }
    // The pool's copies for a file's other records would keep the pixels alive.
    if (evicted > 0 && m_thumbnailPool) m_thumbnailPool->LetGoUnheld();
}
