#include "app/frame/SlideShowControl.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/Presentation.h"
#include "settings/Settings.h"

namespace app {

namespace {
constexpr int kMinDelaySeconds = 1;
constexpr int kMaxDelaySeconds = 30;
}  // namespace

void ReleaseUneditedPictures(COvViewDoc& album) {
    // Modified pictures are skipped so that their edits stay in memory.
    for (const auto& picture : album.m_pictures)
        if (picture->m_loaded && !picture->m_modified) picture->ReleasePicture();
}

SlideShowControl::~SlideShowControl() {
    delete m_view.data();
}

SlideShowOptions SlideShowControl::OptionsFrom(const Settings& settings, int maxWidth, int maxHeight) {
    SlideShowOptions o;
    o.delayMs = std::clamp(settings.slideShowDelay, kMinDelaySeconds, kMaxDelaySeconds) * 1000;
    o.autoRotate = settings.slideShowAutoRotate != 0;
    o.panScan = settings.slideShowPanScan != 0;
    o.maxWidth = maxWidth;
    o.maxHeight = maxHeight;
    o.steppingKeys = platform::Presentation::Current().IsDesktop();
    o.randomOrder = settings.slideShowRandom != 0;
    return o;
}

CSlideShowView* SlideShowControl::Start(COvViewDoc& album, const SlideShowOptions& options, QScreen* screen) {
    if (IsRunning() || album.m_pictures.empty()) return nullptr;
    if (m_view) delete m_view.data();  // the last show's window, still waiting to go
    ReleaseUneditedPictures(album);
    if (!screen) screen = QGuiApplication::primaryScreen();
    auto* view = new CSlideShowView(album, options, &m_host);
    m_view = view;
    if (screen) {
        // The window is placed on the chosen screen before it is shown full screen there.
        view->setScreen(screen);
        view->setGeometry(screen->geometry());
    }
    view->Begin();
    view->showFullScreen();
    view->raise();
    view->activateWindow();
    view->setFocus();
    return view;
}

void SlideShowControl::Ended() {
    if (!m_view) return;
    // The record is taken while the view still exists; deletion waits for the event loop, so the
    // view's own code may still be running.
    m_last = m_view->Record();
    m_view->deleteLater();
}

}  // namespace app
