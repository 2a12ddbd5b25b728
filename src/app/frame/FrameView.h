#pragma once

#include <QSize>
#include <functional>

namespace platform {
class ViewWidget;
}

namespace app {

// One view of the frame as the frame drives it: its window and the few operations the frame calls.
// Operations a kind of view does not have stay empty.
struct FrameView {
    platform::ViewWidget* widget = nullptr;
    std::function<bool(int index, int speed)> scrollToPicture;  // strip views
    std::function<bool(int command)> onCommand;                 // first stop of the command route
    std::function<bool()> busy;                                 // an animation or timer work is running
    std::function<bool()> endGlide;                             // strip views: a glide ends at its target
    std::function<QSize()> pictureArea;                         // strip views: what the fits fill
    std::function<void(bool, bool)> screenOnly;                 // strip views: full screen, strip shown

    explicit operator bool() const { return widget != nullptr; }
};

}  // namespace app
