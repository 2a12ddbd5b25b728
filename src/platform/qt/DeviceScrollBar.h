#pragma once

#include <QScrollBar>
#include <functional>

namespace platform {

// What a vertical scroll message says the user did with the bar, as the device's scroll codes.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, Top, Bottom, EndScroll };

// A vertical scroll bar whose owner decides where it goes: every user action is handed to the owner as
// a scroll code, and the bar then shows the position the owner set, not the one Qt worked out.
// The device's vertical bars are this wide, whichever view carries one.
constexpr int kDeviceScrollBarWidth = 12;

class DeviceScrollBar : public QScrollBar {
    Q_OBJECT
public:
    using Handler = std::function<void(ScrollCode code, int trackPos)>;

    explicit DeviceScrollBar(QWidget* parent = nullptr);

    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    // Content of `range` units of which `page` are shown; positions run 0 ... range - page.
    void SetScrollInfo(int range, int page);
    void SetScrollPos(int pos);
    int ScrollPos() const { return pos_; }

    // A user action arriving as the window system would deliver it (scripts use it).
    void Deliver(ScrollCode code, int trackPos = 0);

private:
    void OnAction(int action);

    Handler handler_;
    int pos_ = 0;
    bool delivering_ = false;
};

}  // namespace platform
