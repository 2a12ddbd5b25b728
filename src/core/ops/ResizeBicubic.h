#pragma once

#include <cstdint>
#include <vector>

class Image;

// Three-tap resampling along one axis. Output position i of `newSize` reads source pixels base,
// base + 1 and base + 2 and gives (a * s0 - c * s1 + b * s2) / newSize, truncated, clamped to 0 ... 255.
struct ResampleTap {
    int base;
    int32_t a;
    int32_t b;
    int32_t c;
};

// The taps for resampling `oldSize` pixels (3 ... 65535) to `newSize` (1 ... 65535); empty otherwise.
std::vector<ResampleTap> ResampleTaps(int oldSize, int newSize);

// One pass each: the width becomes newWidth, or the height newHeight. A source narrower (or lower) than
// 3 pixels has too few neighbours for three taps and is sampled nearest-pixel along that axis instead.
// When the new picture cannot be made, "Not Enough Memory For This Operation" is shown and nothing
// changes. Fail without a message when no picture is held or the size is outside 1 ... 65535.
bool ResampleWidth(Image& image, int newWidth);
bool ResampleHeight(Image& image, int newHeight);

// Both passes, width first; a requested side under 1 becomes 1. The picture changes only when both
// succeed.
bool ResizeBicubic(Image& image, int newWidth, int newHeight);
