#pragma once

#include "platform/gdi/Color.h"

namespace platform {

enum class PenStyle {
    Solid,
    Dash,  // kDashLength pixels drawn, kGapLength pixels skipped, counted along the line
    Null,  // draws nothing, still moves the current position
};

// A 1-pixel pen.
struct Pen {
    PenStyle style = PenStyle::Solid;
    Color color = 0;

    static constexpr int kDashLength = 6;
    static constexpr int kGapLength = 4;
};

}  // namespace platform
