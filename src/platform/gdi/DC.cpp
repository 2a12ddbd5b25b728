#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/PixelRows.h"
#include "platform/gdi/StretchCopy.h"

namespace platform {

namespace {

// One pixel of a pen or fill in a raster mode; bytes are blue, green, red (a 32-bit pixel's fourth
// byte is not touched).
inline void Apply(uint8_t* p, RasterMode mode, const uint8_t bgr[3]) {
    // XorPen applied twice restores the pixel. Not ignores the colour and inverts what is there.
    switch (mode) {
        case RasterMode::CopyPen:
            p[0] = bgr[0], p[1] = bgr[1], p[2] = bgr[2];
            break;
        case RasterMode::XorPen:
            p[0] ^= bgr[0], p[1] ^= bgr[1], p[2] ^= bgr[2];
            break;
        case RasterMode::NotCopyPen:
            p[0] = uint8_t(~bgr[0]), p[1] = uint8_t(~bgr[1]), p[2] = uint8_t(~bgr[2]);
            break;
        case RasterMode::Not:
            p[0] = uint8_t(~p[0]), p[1] = uint8_t(~p[1]), p[2] = uint8_t(~p[2]);
            break;
    }
}

// Reorders a Color into the bitmap's byte order: RGB(1, 2, 3) is stored as 3, 2, 1.
struct Bgr {
    uint8_t v[3];
    explicit Bgr(Color c) : v{BlueOf(c), GreenOf(c), RedOf(c)} {}
};

Rect BitmapRect(const Bitmap& b) {
    return Rect{0, 0, b.Width(), b.Height()};
}

// Pens and fills on pixels, `area` already inside the bitmap.
void FillPixels(Bitmap& target, const Rect& area, RasterMode mode, const uint8_t bgr[3]) {
    if (area.IsEmpty()) return;
    const size_t pixel = size_t(target.BytesPerPixel());
    const size_t offset = size_t(area.left) * pixel;
    const size_t bytes = size_t(area.Width()) * pixel;
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = target.Row(y) + offset;
        if (mode == RasterMode::CopyPen && y > area.top) {
            std::memcpy(row, target.Row(area.top) + offset, bytes);
            continue;
        }
        for (size_t i = 0; i < bytes; i += pixel) Apply(row + i, mode, bgr);
    }
}

}  // namespace

// Keeps a pointer to the bitmap, which must outlive the DC.
DC::DC(Bitmap& target) : target_(&target), clip_(BitmapRect(target)) {}

// Replaces the former box instead of narrowing it. The intersection with the bitmap must stay, as
// the drawing code relies on it to remain inside the pixel memory.
void DC::SetClipBox(const Rect& box) {
    clip_ = box.Intersect(BitmapRect(*target_));
}
void DC::ResetClipBox() {
    clip_ = BitmapRect(*target_);
}

Rect DC::ClipPixels() const {
    return ToPixels(clip_, Scale());
}

Color DC::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kInvalidColor;
    const int k = Scale();
    const uint8_t* p = target_->Row(y * k) + size_t(x) * k * size_t(target_->BytesPerPixel());
    return RGB(p[2], p[1], p[0]);
}

void DC::SetPixel(int x, int y, Color color) {
    if (!clip_.Contains({x, y})) return;
    FillPixels(*target_, ToPixels(Rect{x, y, x + 1, y + 1}, Scale()), RasterMode::CopyPen, Bgr(color).v);
}

void DC::FillRect(const Rect& rect, Color color) {
    FillPixels(*target_, ToPixels(rect.Intersect(clip_), Scale()), mode_, Bgr(color).v);
}

void DC::MoveTo(int x, int y) {
    position_ = {x, y};
    dashPhase_ = 0;
}

// The end pixel is left to the next segment, so a joint is not drawn twice, which XorPen would
// show as a hole.
void DC::LineTo(int x, int y) {
    PlotLine(position_.x, position_.y, x, y);
    position_ = {x, y};
}

// Dashes start afresh and run on across the joints; the current position and its dash phase are
// left as they were.
void DC::Polyline(const Point* points, size_t count) {
    if (count < 2) return;
    const Point saved = position_;
    const int savedPhase = dashPhase_;
    dashPhase_ = 0;
    for (size_t i = 1; i < count; ++i) PlotLine(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
    position_ = saved;
    dashPhase_ = savedPhase;
}

// Right and bottom are exclusive, hence the - 1. A 4 by 3 rectangle gives segments of 3, 2, 3 and
// 2 pixels, 10 in all, each drawn once.
void DC::OutlineRect(const Rect& r) {
    Polyline({{r.left, r.top},
              {r.right - 1, r.top},
              {r.right - 1, r.bottom - 1},
              {r.left, r.bottom - 1},
              {r.left, r.top}});
}

// Pixel k of a line (k = 0 is the start, k = length is the end, not drawn) steps k along the major axis
// and round(k * minor / major) along the minor one, halves rounding back towards the start. Only the
// steps whose major coordinate lies in the clip box are visited, so far-off lines cost nothing.
void DC::PlotLine(int x0, int y0, int x1, int y1) {
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    const bool xMajor = adx >= ady;
    const int64_t length = xMajor ? adx : ady;
    if (length == 0) return;
    const int period = Pen::kDashLength + Pen::kGapLength;
    const int64_t phase = dashPhase_;
    dashPhase_ = int((phase + length) % period);
    if (pen_.style == PenStyle::Null || clip_.IsEmpty()) return;

    const int64_t amaj = length, amin = xMajor ? ady : adx;
    const int smaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int smin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    const int64_t lo = xMajor ? clip_.left : clip_.top, hi = xMajor ? clip_.right : clip_.bottom;
    const int64_t minLo = xMajor ? clip_.top : clip_.left, minHi = xMajor ? clip_.bottom : clip_.right;

    int64_t kFirst, kLast;  // [kFirst, kLast)
    if (smaj > 0) {
        kFirst = lo - maj0;
        kLast = hi - maj0;
    } else {
        kFirst = maj0 - hi + 1;
        kLast = maj0 - lo + 1;
    }
    kFirst = std::max<int64_t>(kFirst, 0);
    kLast = std::min<int64_t>(kLast, length);
    if (kFirst >= kLast) return;

    const Bgr penBgr(pen_.color), backBgr(backgroundColor_);
    const bool dashed = pen_.style == PenStyle::Dash;
    const bool paintGaps = backgroundMode_ == BackgroundMode::Opaque;
    const int scale = Scale();  // each point of the line covers scale x scale pixels
    const int64_t twoMaj = 2 * amaj, twoMin = 2 * amin;
    const int64_t num = twoMin * kFirst + amaj - 1;
    int64_t q = num / twoMaj, r = num % twoMaj;
    for (int64_t k = kFirst; k < kLast; ++k) {
        const int64_t major = maj0 + smaj * k, minor = min0 + smin * q;
        if (minor >= minLo && minor < minHi) {
            const uint8_t* colour = penBgr.v;
            if (dashed && (phase + k) % period >= Pen::kDashLength) colour = paintGaps ? backBgr.v : nullptr;
            if (colour) {
                const int x = int(xMajor ? major : minor), y = int(xMajor ? minor : major);
                if (scale == 1)
                    Apply(target_->Row(y) + size_t(x) * size_t(target_->BytesPerPixel()), mode_, colour);
                else
                    FillPixels(*target_, Rect{x * scale, y * scale, (x + 1) * scale, (y + 1) * scale}, mode_,
                               colour);
            }
        }
        r += twoMin;
        if (r >= twoMaj) {
            r -= twoMaj;
            ++q;
        }
    }
}

void DC::BitBlt(int dx, int dy, int w, int h, const Bitmap& source, int sx, int sy, BlitOp op) {
    if (w <= 0 || h <= 0) return;
    const int k = Scale(), ks = source.Scale();
    if (ks == k || op == BlitOp::DestInvert) {
        BlitPixels(int64_t(dx) * k, int64_t(dy) * k, int64_t(w) * k, int64_t(h) * k, source, int64_t(sx) * k,
                   int64_t(sy) * k, op);
        return;
    }
    // A source of another density is brought to this one's pixels, nearest pixel, as StretchBlt would.
    if (op == BlitOp::SourceCopy) {
        StretchBlt(dx, dy, w, h, source, sx, sy, w, h);
        return;
    }
    // Exclusive-or with a stretched copy; what the source does not cover stays zero and so unchanged.
    const Rect area = Rect{dx, dy, int(std::min<int64_t>(int64_t(dx) + w, INT32_MAX)),
                           int(std::min<int64_t>(int64_t(dy) + h, INT32_MAX))}
                          .Intersect(clip_);
    if (area.IsEmpty()) return;
    auto copy = Bitmap::Create(area.Width(), area.Height(), k, target_->Format());
    if (!copy) return;
    StretchCopy(*copy, ToPixels(dx - area.left, k), ToPixels(dy - area.top, k), ToPixels(w, k), ToPixels(h, k),
                source, ToPixels(sx, ks), ToPixels(sy, ks), ToPixels(w, ks), ToPixels(h, ks));
    BlitPixels(int64_t(area.left) * k, int64_t(area.top) * k, copy->PixelWidth(), copy->PixelHeight(), *copy, 0,
               0, op);
}

void DC::BlitPixels(int64_t dx, int64_t dy, int64_t w, int64_t h, const Bitmap& source, int64_t sx, int64_t sy,
                    BlitOp op) {
    const Rect clip = ClipPixels();
    // Destination area: inside the clip box and fed by pixels inside the source bitmap.
    int64_t left = std::max<int64_t>({clip.left, dx, dx - sx});
    int64_t top = std::max<int64_t>({clip.top, dy, dy - sy});
    int64_t right = std::min<int64_t>({clip.right, dx + w, dx - sx + source.PixelWidth()});
    int64_t bottom = std::min<int64_t>({clip.bottom, dy + h, dy - sy + source.PixelHeight()});
    if (op == BlitOp::DestInvert) {
        right = std::min<int64_t>(clip.right, dx + w);
        bottom = std::min<int64_t>(clip.bottom, dy + h);
        left = std::max<int64_t>(clip.left, dx);
        top = std::max<int64_t>(clip.top, dy);
    }
    if (left >= right || top >= bottom) return;
    const size_t count = size_t(right - left);
    const PixelFormat outFormat = target_->Format(), inFormat = source.Format();
    const size_t bytes = count * size_t(source.BytesPerPixel());
    const int srcX = int(left - dx + sx), srcY0 = int(top - dy + sy);

    // Rows of an overlapping copy within one bitmap go through a scratch row, bottom-up when moving down.
    const bool sameBitmap = &source == target_;
    std::vector<uint8_t> scratch(sameBitmap ? bytes : 0);
    const int rows = int(bottom - top);
    const bool upward = sameBitmap && dy > sy;
    for (int n = 0; n < rows; ++n) {
        const int j = upward ? rows - 1 - n : n;
        uint8_t* out = target_->Row(int(top) + j) + size_t(left) * size_t(target_->BytesPerPixel());
        if (op == BlitOp::DestInvert) {
            InvertPixels(out, outFormat, count);
            continue;
        }
        const uint8_t* in = source.Row(srcY0 + j) + size_t(srcX) * size_t(source.BytesPerPixel());
        if (sameBitmap) {
            std::memcpy(scratch.data(), in, bytes);
            in = scratch.data();
        }
        if (op == BlitOp::SourceCopy)
            CopyPixels(out, outFormat, in, inFormat, count);
        else
            XorPixels(out, outFormat, in, inFormat, count);
    }
}

void DC::StretchBlt(int dx, int dy, int dw, int dh, const Bitmap& source, int sx, int sy, int sw, int sh) {
    const int k = Scale(), ks = source.Scale();
    StretchCopy(*target_, ToPixels(dx, k), ToPixels(dy, k), ToPixels(dw, k), ToPixels(dh, k), source,
                ToPixels(sx, ks), ToPixels(sy, ks), ToPixels(sw, ks), ToPixels(sh, ks), ClipPixels());
}

}  // namespace platform
