#include "app/frame/ViewFactory.h"

#include "app/frame/StandInStripView.h"
#include "app/frame/ViewModes.h"

namespace app {

FrameView CreateFrameView(int mode, COvViewDoc& album, FrameHost& host, QWidget* parent) {
    FrameView view;
    if (mode != res::ID_VIEW_FILM_STRIP && mode != res::ID_VIEW_MINI_STRIP)
        return view;  // thumbnails, edit, organizer: not built yet
    auto* strip = new CStandInStripView(album, host, mode == res::ID_VIEW_MINI_STRIP, parent);
    view.widget = strip;
    view.scrollToPicture = [strip](int index, int speed) { return strip->ScrollToPicture(index, speed); };
    if (mode == res::ID_VIEW_FILM_STRIP)
        view.runIdleWork = [strip](long count) { return strip->RunIdleWork(count); };
    view.busy = [strip] { return strip->HasTimer(1); };
    return view;
}

}  // namespace app
