/*
 * Scales and centres a slide on the screen, and tells when turning it would suit the screen
 * better.
 */
#include "views/SlidePlacement.h"

#include <algorithm>

#include "views/PicturePlacement.h"

SlidePlacement PlaceSlide(int width, int height, int screenWidth, int screenHeight, bool panScan) {
    SlidePlacement p;
    if (width <= 0 || height <= 0) return p;
    const float sx = float(screenWidth) / float(width);
    const float sy = float(screenHeight) / float(height);
    // For 640x480 on 320x480 the ratios are 0.5 and 1: fitting gives 320x240 at y = 120, pan-scan
    // keeps full size at x = -160.
    const float m = panScan ? std::max(sx, sy) : std::min(sx, sy);
    p.scale = m < 1.0f ? m : 1.0f;
    const float left = (float(screenWidth) - float(width) * p.scale) * 0.5f;
    const float top = (float(screenHeight) - float(height) * p.scale) * 0.5f;
    p.x = TruncToInt(panScan ? left : std::max(left, 0.0f));
    p.y = TruncToInt(panScan ? top : std::max(top, 0.0f));
    p.width = TruncToInt(float(width) * p.scale);
    p.height = TruncToInt(float(height) * p.scale);
    return p;
}

bool ShouldAutoRotate(int width, int height, int screenWidth, int screenHeight) {
    // A picture no wider than the screen is not turned; a square screen turns none.
    if (screenHeight > screenWidth) return width > height && width > screenWidth;
    if (screenWidth > screenHeight) return height > width && height > screenHeight;
    return false;
}
