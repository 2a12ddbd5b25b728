#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/gdi/Bitmap.h"

namespace platform {

class DC;

// A conversion every shown copy goes through (a picture's colours to the screen's); `id` tells
// conversions apart, 0 being none.
struct ColourStep {
    uint64_t id = 0;
    std::function<void(Bitmap&)> apply;
};

// Draws a picture shown at a zoom: reduced pictures come filtered (AreaScaled) from a copy of the
// whole picture at that zoom, made once per picture and zoom, so a repaint costs only the
// destination's pixels; 1:1 and enlarged pictures are drawn nearest-pixel as before. One cache per
// view that draws pictures.
class ScaledPictureCache {
public:
    // As dc.StretchBlt(dx, dy, dw, dh, picture, sx, sy, sw, sh), for a picture shown at `scale`
    // (destination points per picture pixel); placement is the caller's, only the sampling changes.
    // With a colour step, pictures shown 1:1 or enlarged come from a converted copy too.
    void Draw(DC& dc, int dx, int dy, int dw, int dh, const Bitmap& picture, int sx, int sy, int sw, int sh,
              float scale, const ColourStep* colour = nullptr);
    // The filtered copy for `picture` at `scale`, made when needed; null when the scale does not
    // reduce (and no colour step asks for a converted copy) or no memory is left.
    const Bitmap* Scaled(const Bitmap& picture, float scale, const ColourStep* colour = nullptr);
    void Clear() { scaled_.reset(); }

    // With a repaint hook, a missing copy is not made by the repaint that first needs it: that one
    // samples nearest-pixel (as fast as ever, so a new picture shows within a frame) and calls the
    // hook once; the hook is to call AllowMaking() and repaint from the event loop, and that repaint
    // makes the copy. Pictures of at most `promptPixels` pixels (a copy decoded for the view) are
    // filtered at once all the same: that costs less than the frame it would take.
    void SetDeferred(std::function<void()> requestRepaint, int64_t promptPixels = 0) {
        requestRepaint_ = std::move(requestRepaint);
        promptPixels_ = promptPixels;
    }
    void AllowMaking() { allowMaking_ = true; }

private:
    std::function<void()> requestRepaint_;
    bool allowMaking_ = false;
    bool requested_ = false;
    int64_t promptPixels_ = 0;
    std::unique_ptr<Bitmap> scaled_;
    uint64_t serial_ = 0;
    uint64_t contentMark_ = 0;
    uint64_t colourId_ = 0;
    int width_ = 0, height_ = 0;
};

// A cheap mark of a bitmap's content (a sparse grid of its pixels): edits made in place (a flip, a
// brightness change) change it, so the cache does not show an old copy.
uint64_t ContentMark(const Bitmap& bitmap);

}  // namespace platform
