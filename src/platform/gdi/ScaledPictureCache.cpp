#include "platform/gdi/ScaledPictureCache.h"

#include <algorithm>

#include "platform/gdi/AreaScale.h"
#include "platform/gdi/DC.h"

namespace platform {

namespace {

constexpr int kMarkGrid = 16;

int ScaledSide(int size, float scale) {
    const float v = float(size) * scale;
    return v >= 1.0f ? int(v) : 1;
}

}  // namespace

uint64_t ContentMark(const Bitmap& bitmap) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the grid's pixels
    const int w = bitmap.Width(), ht = bitmap.Height();
    for (int j = 0; j < kMarkGrid; ++j) {
        const uint8_t* row = bitmap.Row(int(int64_t(ht - 1) * j / (kMarkGrid - 1)));
        for (int i = 0; i < kMarkGrid; ++i) {
            const uint8_t* p = row + 3 * size_t(int64_t(w - 1) * i / (kMarkGrid - 1));
            for (int c = 0; c < 3; ++c) h = (h ^ p[c]) * 1099511628211ull;
        }
    }
    return h;
}

const Bitmap* ScaledPictureCache::Scaled(const Bitmap& picture, float scale) {
    const int w = ScaledSide(picture.Width(), scale), h = ScaledSide(picture.Height(), scale);
    if (!(scale > 0.0f && scale < 1.0f) || (w >= picture.Width() && h >= picture.Height())) {
        allowMaking_ = requested_ = false;
        return nullptr;
    }
    const uint64_t mark = ContentMark(picture);
    if (scaled_ && serial_ == picture.Serial() && contentMark_ == mark && width_ == w && height_ == h) {
        allowMaking_ = requested_ = false;
        return scaled_.get();
    }
    if (requestRepaint_ && !allowMaking_) {
        if (!requested_) {
            requested_ = true;
            requestRepaint_();
        }
        return nullptr;
    }
    allowMaking_ = requested_ = false;
    scaled_.reset();  // the old copy's memory goes first
    scaled_ = AreaScaled(picture, w, h);
    serial_ = picture.Serial();
    contentMark_ = mark;
    width_ = w;
    height_ = h;
    return scaled_.get();
}

void ScaledPictureCache::Draw(DC& dc, int dx, int dy, int dw, int dh, const Bitmap& picture, int sx, int sy,
                              int sw, int sh, float scale) {
    // On a surface of scale k the picture is shown at k times the zoom in pixels: the copy is made so.
    scale *= float(dc.Scale());
    const Bitmap* scaled = dw > 0 && dh > 0 ? Scaled(picture, scale) : nullptr;
    if (!scaled) {
        dc.StretchBlt(dx, dy, dw, dh, picture, sx, sy, sw, sh);
        return;
    }
    // The same picture area, in the scaled copy's pixels: about one per destination pixel.
    auto side = [](int s, int len, float f, int limit, int& pos, int& n) {
        pos = std::clamp(int(float(s) * f), 0, limit - 1);
        n = std::clamp(int(float(len) * f + 0.5f), 1, limit - pos);
    };
    int cx, cw, cy, ch;
    side(sx, sw, scale, scaled->Width(), cx, cw);
    side(sy, sh, scale, scaled->Height(), cy, ch);
    dc.StretchBlt(dx, dy, dw, dh, *scaled, cx, cy, cw, ch);
}

}  // namespace platform
