#include "platform/gdi/ScaledPictureCache.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/AreaScale.h"
#include "platform/gdi/DC.h"

namespace platform {

namespace {

constexpr int kMarkGrid = 16;

// Fractions are cut off, but a side never drops below one pixel: 3 at 0.25 gives 1.
int ScaledSide(int size, float scale) {
    const float v = float(size) * scale;
    return v >= 1.0f ? int(v) : 1;
}

}  // namespace

uint64_t ContentMark(const Bitmap& bitmap) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the grid's pixels
    const int w = bitmap.Width(), ht = bitmap.Height();
    for (int j = 0; j < kMarkGrid; ++j) {
        // The grid runs from the first to the last pixel: at width 100, steps 0, 7 and 15 read
        // columns 0, 46 and 99. Smaller bitmaps just repeat pixels.
        const uint8_t* row = bitmap.Row(int(int64_t(ht - 1) * j / (kMarkGrid - 1)));
        for (int i = 0; i < kMarkGrid; ++i) {
            const uint8_t* p = row + 3 * size_t(int64_t(w - 1) * i / (kMarkGrid - 1));
            for (int c = 0; c < 3; ++c) h = (h ^ p[c]) * 1099511628211ull;
        }
    }
    return h;
}

const Bitmap* ScaledPictureCache::Scaled(const Bitmap& picture, float scale, const ColourStep* colour) {
    const uint64_t colourId = colour && colour->apply ? colour->id : 0;
    const bool reduces = scale > 0.0f && scale < 1.0f;
    int w = ScaledSide(picture.Width(), scale), h = ScaledSide(picture.Height(), scale);
    if (!reduces || (w >= picture.Width() && h >= picture.Height())) {
        if (!colourId) {
            allowMaking_ = requested_ = false;
            return nullptr;
        }
        // Converted at the picture's own size; the enlargement samples that copy.
        w = picture.Width();
        h = picture.Height();
    }
    const uint64_t mark = ContentMark(picture);
    if (scaled_ && serial_ == picture.Serial() && contentMark_ == mark && width_ == w && height_ == h &&
        colourId_ == colourId) {
        allowMaking_ = requested_ = false;
        return scaled_.get();
    }
    if (requestRepaint_ && !allowMaking_ && int64_t(picture.Width()) * picture.Height() > promptPixels_) {
        if (!requested_) {
            requested_ = true;
            requestRepaint_();
        }
        return nullptr;
    }
    allowMaking_ = requested_ = false;
    scaled_.reset();  // the old copy's memory goes first
    if (w == picture.Width() && h == picture.Height()) {
        scaled_ = Bitmap::Create(w, h);
        if (scaled_) std::memcpy(scaled_->Bits(), picture.Bits(), picture.ByteSize());
    } else {
        scaled_ = AreaScaled(picture, w, h);
    }
    if (scaled_ && colourId) colour->apply(*scaled_);
    serial_ = picture.Serial();
    contentMark_ = mark;
    colourId_ = colourId;
    width_ = w;
    height_ = h;
    return scaled_.get();
}

void ScaledPictureCache::Draw(DC& dc, int dx, int dy, int dw, int dh, const Bitmap& picture, int sx, int sy,
                              int sw, int sh, float scale, const ColourStep* colour) {
    // On a surface of scale k the picture is shown at k times the zoom in pixels: the copy is made so.
    scale *= float(dc.Scale());
    const Bitmap* scaled = dw > 0 && dh > 0 ? Scaled(picture, scale, colour) : nullptr;
    if (!scaled) {
        dc.StretchBlt(dx, dy, dw, dh, picture, sx, sy, sw, sh);
        return;
    }
    // The same picture area, in the scaled copy's pixels: about one per destination pixel.
    auto side = [](int s, int len, float f, int limit, int& pos, int& n) {
        pos = std::clamp(int(float(s) * f), 0, limit - 1);
        n = std::clamp(int(float(len) * f + 0.5f), 1, limit - pos);
    };
    // A converted copy at the picture's own size is sampled as the picture itself.
    const float f = scaled->Width() == picture.Width() && scaled->Height() == picture.Height() ? 1.0f : scale;
    int cx, cw, cy, ch;
    side(sx, sw, f, scaled->Width(), cx, cw);
    side(sy, sh, f, scaled->Height(), cy, ch);
    dc.StretchBlt(dx, dy, dw, dh, *scaled, cx, cy, cw, ch);
}

}  // namespace platform
