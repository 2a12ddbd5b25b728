#pragma once

namespace platform {

// Flags of DC::DrawText, combined with |. The values are the device's, so a flag number written down
// for the device means the same here. Horizontal: left (0), centre or right; vertical: top (0) or
// centred (also for several lines).
enum TextFormat : unsigned {
    TextLeft = 0x0,
    TextTop = 0x0,
    TextCenter = 0x1,
    TextRight = 0x2,
    TextVCenter = 0x4,
    TextWordBreak = 0x10,   // break lines between words (a word wider than the rectangle is cut)
    TextSingleLine = 0x20,  // line breaks in the text do not start new lines
    TextNoClip = 0x100,     // draw outside the rectangle too
};

}  // namespace platform
