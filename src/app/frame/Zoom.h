#pragma once

namespace app {

// Zoom + and Zoom - multiply the album's factor by these, up to and down to the limits. The constants
// are the exact single-precision values the device used.
constexpr float kZoomInStep = 1.2f;         // 0x3F99999A
constexpr float kZoomOutStep = 0.8333333f;  // 0x3F555555
constexpr float kZoomInLimit = 10.0f;
constexpr float kZoomOutLimit = 0.03f;  // 0x3CF5C28F

// The next factor, or false when the factor is at its limit and stays.
inline bool ZoomedIn(float& factor) {
    if (!(factor < kZoomInLimit)) return false;
    factor *= kZoomInStep;
    return true;
}
inline bool ZoomedOut(float& factor) {
    if (!(factor > kZoomOutLimit)) return false;
    factor *= kZoomOutStep;
    return true;
}

}  // namespace app
