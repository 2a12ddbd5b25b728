#include "platform/qt/WheelSteps.h"

#include <QWheelEvent>

namespace platform {

namespace {

constexpr int kEighthsPerNotch = 120;

// The whole steps in `rest`, which keeps what is left; division truncates toward zero, so a rest of
// either sign stays short of a step.
int Whole(int& rest, int perStep) {
    const int steps = rest / perStep;
    rest -= steps * perStep;
    return steps;
}

}  // namespace

int WheelSteps::Take(const QWheelEvent& event, int pixelsPerStep) {
    if (pixelsPerStep > 0 && !event.pixelDelta().isNull()) {
        pixelRest_ += event.pixelDelta().y();
        return Whole(pixelRest_, pixelsPerStep);
    }
    angleRest_ += event.angleDelta().y() * stepsPerNotch_;
    return Whole(angleRest_, kEighthsPerNotch);
}

}  // namespace platform
