#pragma once

class QWheelEvent;

namespace platform {

// Turns wheel events into whole scrolling steps. Fine-grained wheels and touch pads send a fraction of
// a notch at a time; the fractions add up, in either direction, until they make a step. Where the
// device reports the distance in pixels (a touch pad), the pixels count instead of the angle.
class WheelSteps {
public:
    // `stepsPerNotch` steps for one notch of 15 degrees.
    explicit WheelSteps(int stepsPerNotch) : stepsPerNotch_(stepsPerNotch) {}

    // The steps this event completes: positive away from the user (up), negative towards.
    // `pixelsPerStep` pixels of a touch pad make one step; 0 goes by the angle alone.
    int Take(const QWheelEvent& event, int pixelsPerStep = 0);

private:
    int stepsPerNotch_;
    int angleRest_ = 0;  // eighths of a degree times stepsPerNotch_, short of a step
    int pixelRest_ = 0;
};

}  // namespace platform
