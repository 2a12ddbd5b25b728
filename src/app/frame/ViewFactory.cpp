#include "app/frame/ViewFactory.h"

#include "res/CommandIds.h"
#include "views/AlbumListView.h"
#include "views/FilmStripView.h"
#include "views/ImageEditView.h"
#include "views/MiniStripView.h"
#include "views/ThumbnailsView.h"

namespace app {

FrameView CreateFrameView(int mode, COvViewDoc& album, ViewHost& host, QWidget* parent) {
    FrameView view;
    if (mode == res::ID_VIEW_ORGANIZER) {
        view.widget = new CAlbumListView(&album, &host, parent);
        return view;
    }
    if (mode == res::ID_VIEW_THUMBNAILS) {
        view.widget = new CThumbnailsView(&album, &host, parent);
        return view;
    }
    if (mode == res::ID_VIEW_EDIT) {
        auto* edit = new CImageEditView(&album, &host, parent);
        view.widget = edit;
        view.onCommand = [edit](int command) { return edit->OnCommand(command); };
        return view;
    }
    CStripView* strip = nullptr;
    if (mode == res::ID_VIEW_FILM_STRIP)
        strip = new CFilmStripView(&album, &host, parent);
    else if (mode == res::ID_VIEW_MINI_STRIP)
        strip = new CMiniStripView(&album, &host, parent);
    if (!strip) return view;
    view.widget = strip;
    view.scrollToPicture = [strip](int index, int speed) { return strip->ScrollToPicture(index, speed); };
    view.endGlide = [strip] { return strip->EndGlide(); };
    view.pictureArea = [strip] { return QSize(strip->width(), strip->PictureAreaHeight()); };
    view.screenOnly = [strip](bool screenOnly, bool stripShown) { strip->SetScreenOnly(screenOnly, stripShown); };
    view.busy = [strip] { return strip->IsScrolling() || strip->HasTimer(CStripView::kAnimationTimer); };
    return view;
}

}  // namespace app
