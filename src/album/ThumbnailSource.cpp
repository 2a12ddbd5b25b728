#include "album/ThumbnailSource.h"

#include <atomic>

#include "core/Image.h"
#include "core/colour/ColourTransform.h"

namespace {
std::atomic<uint64_t> g_decoded{0}, g_ownServed{0}, g_sharedServed{0}, g_sharedStored{0};
}  // namespace

ThumbnailSource::ThumbnailSource(ThumbnailCache own, SharedThumbnailCache shared)
    : m_own(std::move(own)), m_shared(std::move(shared)) {}

void ThumbnailSource::Make(Image& made, int box) const {
    if (m_shared.Enabled() && SharedThumbnailCache::FolderEdge(box) > 0) {
        if (m_shared.Load(made, box)) {
            made.ReadCamera();
            ++g_sharedServed;
        } else {
            DecodeForShared(made, box);
        }
        return;
    }
    if (m_own.Load(made, box)) {
        made.ReadCamera();
        ++g_ownServed;
        return;
    }
    ++g_decoded;
    made.LoadThumbnail(box);
    m_own.Store(made, box);
}

bool ThumbnailSource::LoadCached(Image& made, int box) const {
    if (m_shared.Enabled() && SharedThumbnailCache::FolderEdge(box) > 0) {
        if (!m_shared.Load(made, box)) return false;
        ++g_sharedServed;
        return true;
    }
    if (!m_own.Load(made, box)) return false;
    ++g_ownServed;
    return true;
}

void ThumbnailSource::DecodeForShared(Image& made, int box) const {
    ++g_decoded;
    made.m_thumbnailInSrgb = true;
    if (!made.LoadThumbnail(SharedThumbnailCache::FolderEdge(box))) return;
    if (m_shared.Store(made, box)) ++g_sharedStored;
    made.FitThumbnail(box);
    made.m_thumbnailBox = uint16_t(box);
    made.m_thumbnailInSrgb = false;
    if (auto toScreen = colour::SrgbToDisplay()) toScreen->Apply(*made.m_pixels->thumbBitmap);
}

void ThumbnailSource::Trim() const {
    m_own.Trim();
    m_shared.Trim();
}

ThumbnailSource::Counts ThumbnailSource::Totals() {
    Counts c;
    c.decoded = g_decoded.load();
    c.ownServed = g_ownServed.load();
    c.sharedServed = g_sharedServed.load();
    c.sharedStored = g_sharedStored.load();
    return c;
}
