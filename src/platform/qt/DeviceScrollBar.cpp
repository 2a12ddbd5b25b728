/*
 * Turns the slider actions of Qt into scroll codes for a handler, then puts the bar back to pos_,
 * the position last set through SetScrollPos. An action passes through OnAction to Deliver, and
 * the handler may call SetScrollPos before Deliver applies pos_ again. While delivering_ is set,
 * OnAction ignores actions, so the bar's own moves are not reported as the user's.
 */
#include "platform/qt/DeviceScrollBar.h"

#include <algorithm>

namespace platform {

DeviceScrollBar::DeviceScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(kDeviceScrollBarWidth);
    connect(this, &QAbstractSlider::actionTriggered, this, &DeviceScrollBar::OnAction);
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        Deliver(ScrollCode::ThumbPosition, sliderPosition());
        Deliver(ScrollCode::EndScroll);
    });
}

void DeviceScrollBar::SetScrollInfo(int range, int page) {
    // The old value is put back at the end, not false, so a call from inside the handler leaves
    // Deliver's guard standing.
    const bool was = delivering_;
    delivering_ = true;
    setRange(0, std::max(0, range - page));
    setPageStep(std::max(1, page));
    setValue(std::clamp(pos_, minimum(), maximum()));
    delivering_ = was;
}

void DeviceScrollBar::SetScrollPos(int pos) {
    // Stored as given; only what the bar shows is clamped to its range.
    pos_ = pos;
    const bool was = delivering_;
    delivering_ = true;
    setSliderPosition(std::clamp(pos, minimum(), maximum()));
    setValue(std::clamp(pos, minimum(), maximum()));
    delivering_ = was;
}

void DeviceScrollBar::Deliver(ScrollCode code, int trackPos) {
    // Without a handler the bar stays where Qt moved it.
    if (!handler_) return;
    const bool was = delivering_;
    delivering_ = true;
    handler_(code, trackPos);
    delivering_ = was;
    // The owner's position is what the bar shows.
    SetScrollPos(pos_);
}

// Qt has already moved the slider by its own rule when this runs; Deliver puts it where the owner says.
void DeviceScrollBar::OnAction(int action) {
    if (delivering_) return;
    switch (action) {
        case SliderSingleStepSub:
            Deliver(ScrollCode::LineUp);
            break;
        case SliderSingleStepAdd:
            Deliver(ScrollCode::LineDown);
            break;
        case SliderPageStepSub:
            Deliver(ScrollCode::PageUp);
            break;
        case SliderPageStepAdd:
            Deliver(ScrollCode::PageDown);
            break;
        case SliderMove:
            Deliver(ScrollCode::ThumbTrack, sliderPosition());
            break;
        case SliderToMinimum:
            Deliver(ScrollCode::Top);
            break;
        case SliderToMaximum:
            Deliver(ScrollCode::Bottom);
            break;
        default:
            break;
    }
}

}  // namespace platform
