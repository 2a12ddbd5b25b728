#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <functional>

#include "platform/qt/WheelSteps.h"

class COvViewDoc;

namespace app {

// The keys desktop viewers answer beyond the device's direction keys, as the frame's commands:
// Home, End, Space, Backspace, Page Up/Down, F11, +, -, 0 and Delete. 0 for any other key, or with
// Ctrl or Alt held (those belong to the accelerators). Escape is a device key: the frame's HandleKey
// leaves full screen with it.
int DesktopKeyCommand(int qtKey, Qt::KeyboardModifiers modifiers);

// Zooms the album's picture one step in or out, keeping the picture point under `pointer` (view
// coordinates) where it is. False at the zoom limit.
bool ZoomAbout(COvViewDoc& album, bool in, QPoint pointer, QSize view);
// Sets the factor `s1`, keeping the picture point under `pointer` where it is.
void ZoomKeeping(COvViewDoc& album, float s1, QPoint pointer, QSize view);

// The mouse of the picture views: the wheel steps through the pictures (down: next), Ctrl+wheel
// zooms about the pointer, a double click toggles full screen. Installed as an event filter.
class PictureViewMouse : public QObject {
public:
    using Command = std::function<void(int command)>;
    using Zoom = std::function<void(bool in, QPoint pointer, QSize view)>;
    PictureViewMouse(Command command, Zoom zoom, QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Command m_command;
    Zoom m_zoom;
    platform::WheelSteps m_wheel{1};  // a picture a notch, by the angle alone
};

}  // namespace app
