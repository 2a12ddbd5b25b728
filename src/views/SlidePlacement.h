#pragma once

// Where a slide of `width` x `height` goes on a `screenWidth` x `screenHeight` screen: fitted whole
// (the margins filled) or, with pan-scan, filling the screen with what does not fit cut off equally on
// both sides. A slide is never enlarged. Single-precision arithmetic, conversions truncate.
struct SlidePlacement {
    float scale = 1.0f;
    int x = 0;  // negative when the slide is cut off
    int y = 0;
    int width = 0;
    int height = 0;
};

SlidePlacement PlaceSlide(int width, int height, int screenWidth, int screenHeight, bool panScan);

// Whether auto-rotation turns the slide a quarter: when it lies across the screen's orientation and is
// larger than the screen that way. On a portrait screen a landscape picture wider than the screen
// turns; on a landscape screen, a portrait picture taller than it. A square screen turns nothing.
bool ShouldAutoRotate(int width, int height, int screenWidth, int screenHeight);
