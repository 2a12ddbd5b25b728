#include "views/IdleWork.h"

#include <QWidget>

#include "album/AlbumFrame.h"
#include "album/OvViewDoc.h"
#include "album/ThumbnailPool.h"
#include "core/Image.h"
#include "platform/qt/ViewWidget.h"
#include "res/CommandIds.h"
#include "views/ViewHost.h"

namespace {

// The first rounds after an input belong to the framework's own housekeeping, as on the device.
constexpr long kFrameworkRounds = 3;

bool WantsDecode(const COvViewDoc& album, const Image& picture) {
    return picture.m_exists && !picture.m_loaded && !album.HasViewCopy(picture);
}

}  // namespace

IdleTask NextIdleTask(const COvViewDoc& album, int viewMode, bool withThumbnails) {
    const COvViewDoc::Pictures& pictures = album.m_pictures;
    const int count = int(pictures.size());
    const ThumbnailBudget::Window window = album.ThumbnailWindow();
    for (int i = window.first; withThumbnails && i < window.end; ++i) {
        const Image& picture = *pictures[size_t(i)];
        if (picture.m_exists && !picture.m_thumbnailLoaded) return {IdleTask::Thumbnail, i};
    }
    // The list views show no full picture, so none is decoded ahead for them.
    if (viewMode == res::ID_VIEW_THUMBNAILS || viewMode == res::ID_VIEW_ORGANIZER || count == 0) return {};
    const int current = album.m_current;
    if (current > 0 && current - 1 < count && WantsDecode(album, *pictures[size_t(current - 1)]))
        return {IdleTask::Picture, current - 1};
    if (current >= 0 && current + 1 < count && WantsDecode(album, *pictures[size_t(current + 1)]))
        return {IdleTask::Picture, current + 1};
    return {};
}

namespace {
void Repaint(QWidget* activeView) {
    if (auto* view = qobject_cast<platform::ViewWidget*>(activeView))
        view->Invalidate();
    else if (activeView)
        activeView->update();
}
}  // namespace

bool RunIdleWork(long count, COvViewDoc* album, ViewHost* host, QWidget* activeView) {
    if (count < kFrameworkRounds) return true;
    if (!album || !host || !host->IdleWorkEnabled()) return false;
    ThumbnailPool* pool = album->GetThumbnailPool();
    int shown = 0;
    if (pool) pool->Install(*album, &shown);
    album->KeepThumbnailsInBudget();
    if (pool) {
        // One repaint for everything on screen that finished since the last round; a grid's cells
        // beyond the screen are drawn when scrolled to.
        if (shown > 0) Repaint(activeView);
        pool->Feed(*album);  // the pool wakes the idle work when its results come
    }
    const IdleTask task = NextIdleTask(*album, host->ViewMode(), pool == nullptr);
    if (task.kind == IdleTask::None) return false;
    Image& picture = *album->m_pictures[size_t(task.index)];
    if (task.kind == IdleTask::Thumbnail) {
        picture.LoadThumbnail(album->ThumbnailBox());
        // A loader that neither made the thumbnail nor marked the file bad would be asked forever.
        const bool progressed = picture.m_thumbnailLoaded || !picture.m_exists;
        album->UpdateAllViews(nullptr, task.index);
        Repaint(activeView);
        // Asks to be called again: the repaint of a list view or a hidden window need not come back as
        // an input, and the next thumbnail must not wait for one.
        return progressed;
    }
    if (!album->DecodeAhead(task.index))
        picture.LoadPicture(host->Limits().MaxPictureWidth(), host->Limits().MaxPictureHeight());
    // A picture that fails to decode turns into a "Can't load" cell, which must be seen to change.
    album->UpdateAllViews(nullptr, task.index);
    if (!picture.m_exists) Repaint(activeView);
    // Nothing is repainted for a neighbour, so no input would wake the idle work for the other one: ask
    // for the next round now. A decode that neither loaded nor marked the file bad is not retried.
    return picture.m_loaded || !picture.m_exists || album->HasViewCopy(picture);
}
