#include "app/frame/DesktopInput.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include "album/OvViewDoc.h"
#include "app/frame/Zoom.h"
#include "core/Image.h"
#include "res/CommandIds.h"
#include "views/PicturePlacement.h"

namespace app {

namespace {


// The picture coordinate (unscaled) under `p` along one axis.
float PictureCoordinate(int size, float s, int client, int pan, int p) {
    // On an axis that scrolls, the pan is added to the pointer; otherwise the picture starts at
    // dstPos inside the view. With dstPos 40, factor 0.5 and the pointer at 100, the picture
    // coordinate is 60 / 0.5 = 120.
    const AxisPlacement a = PlaceAxis(size, s, client, pan);
    if (a.scrolls) return (float(ClampPan(pan, size, s, client)) + float(p)) / s;
    return float(p - a.dstPos) / s;
}

// The inverse of PictureCoordinate for a scrolling axis. With a valid pan of 100 and the pointer
// at 50, factor 1 gives coordinate 150; at factor 1.5 the new pan is 225 - 50 = 175. Only the
// lower bound, 0, is applied here.
int PanKeeping(float u, float s, int p) {
    const int pan = TruncToInt(u * s - float(p));
    return pan > 0 ? pan : 0;
}

}  // namespace

int DesktopKeyCommand(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    switch (qtKey) {
        case Qt::Key_Home:
            return res::ID_MOVE_FIRST;
        case Qt::Key_End:
            return res::ID_MOVE_LAST;
        case Qt::Key_Space:
            return res::ID_NEXT_PICTURE;
        case Qt::Key_Backspace:
            return res::ID_PREVIOUS_PICTURE;
        case Qt::Key_PageDown:
            return res::ID_SKIP_FORWARD;
        case Qt::Key_PageUp:
            return res::ID_SKIP_BACK;
        case Qt::Key_F11:
            return res::ID_VIEW_FULL_SCREEN;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return res::ID_ZOOM_IN;
        case Qt::Key_Minus:
            return res::ID_ZOOM_OUT;
        // The plain digits rate the current picture (Ctrl+0 is Actual Size).
        case Qt::Key_0:
        case Qt::Key_1:
        case Qt::Key_2:
        case Qt::Key_3:
        case Qt::Key_4:
        case Qt::Key_5:
            return res::ID_RATE_0 + (qtKey - Qt::Key_0);
        case Qt::Key_Delete:
            return res::ID_DELETE_FILES;
        default:
            return 0;
    }
}

bool ZoomAbout(COvViewDoc& album, bool in, QPoint pointer, QSize view) {
    float s1 = album.m_zoomFactor;
    if (!(in ? ZoomedIn(s1) : ZoomedOut(s1))) return false;
    ZoomKeeping(album, s1, pointer, view);
    return true;
}

void ZoomKeeping(COvViewDoc& album, float s1, QPoint pointer, QSize view) {
    const float s0 = album.m_zoomFactor;
    int panX = 0, panY = 0;
    if (album.GetPictureCount() > 0 && s0 > 0.0f) {
        const PixelBuffer& px = album.ShownPixels(*album.GetPictures()[size_t(album.m_current)]);
        const float u = PictureCoordinate(px.width, s0, view.width(), album.m_panX, pointer.x());
        const float v = PictureCoordinate(px.height, s0, view.height(), album.m_panY, pointer.y());
        panX = PanKeeping(u, s1, pointer.x());
        panY = PanKeeping(v, s1, pointer.y());
    }
    album.SetPan(panX, panY);
    album.SetZoomFactor(s1);
    album.UpdateAllViews();
}

PictureViewMouse::PictureViewMouse(Command command, Zoom zoom, QObject* parent)
    : QObject(parent), m_command(std::move(command)), m_zoom(std::move(zoom)) {}

bool PictureViewMouse::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        m_command(res::ID_VIEW_FULL_SCREEN);
        return true;
    }
    if (event->type() != QEvent::Wheel) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const int steps = m_wheel.Take(*wheel);
    const bool zoom = wheel->modifiers() & Qt::ControlModifier;
    for (int i = 0; i < std::abs(steps); ++i) {
        if (zoom)
            m_zoom(steps > 0, wheel->position().toPoint(), widget->size());
        else
            m_command(steps > 0 ? res::ID_PREVIOUS_PICTURE : res::ID_NEXT_PICTURE);
    }
    return true;
}

}  // namespace app
