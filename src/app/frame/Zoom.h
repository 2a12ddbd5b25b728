#pragma once

#include "platform/Presentation.h"

namespace app {

// Zoom + and Zoom - multiply the album's factor by these, up to and down to the limits. The constants
// are the exact single-precision values the device used.
constexpr float kZoomInStep = 1.2f;         // 0x3F99999A
constexpr float kZoomOutStep = 0.8333333f;  // 0x3F555555
constexpr float kZoomInLimit = 10.0f;
constexpr float kZoomOutLimit = 0.03f;  // 0x3CF5C28F

// How far the zoom steps go. The device stops stepping once past its limits; a desktop holds the
// factor within 5 % .. 1600 %, and its Actual Size keeps the picture point under the view's centre
// where the device's shows the top-left corner.
struct ZoomRange {
    float inLimit;
    float outLimit;
    bool clamped;  // a step ends at the limit instead of passing it
    bool actualSizeKeepsCentre;
};
constexpr ZoomRange kDeviceZoom{kZoomInLimit, kZoomOutLimit, false, false};
constexpr ZoomRange kDesktopZoom{16.0f, 0.05f, true, true};

inline const ZoomRange& CurrentZoomRange() {
    return platform::Presentation::Current().IsDesktop() ? kDesktopZoom : kDeviceZoom;
}

// The next factor, or false when the factor is at its limit and stays.
inline bool ZoomedIn(float& factor, const ZoomRange& range = CurrentZoomRange()) {
    if (!(factor < range.inLimit)) return false;
    factor *= kZoomInStep;
    if (range.clamped && factor > range.inLimit) factor = range.inLimit;
    return true;
}
inline bool ZoomedOut(float& factor, const ZoomRange& range = CurrentZoomRange()) {
    if (!(factor > range.outLimit)) return false;
    factor *= kZoomOutStep;
    if (range.clamped && factor < range.outLimit) factor = range.outLimit;
    return true;
}

}  // namespace app
