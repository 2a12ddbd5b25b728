/*
 * Draws pixels, filled rectangles, lines and block copies straight into the memory of a 24-bit
 * bitmap. Every drawing call is limited by clip_, which is kept inside the bitmap, so the row and
 * column arithmetic needs no further bounds check. Lines go through PlotLine, which carries the
 * dash phase from one segment to the next. The raster mode affects pens and fills, while block
 * copies take their own operation.
 */
#include "platform/gdi/DC.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/StretchCopy.h"

namespace platform {

namespace {

// One pixel of a pen or fill in a raster mode; bytes are blue, green, red.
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

// Reading is limited by the bitmap and not by the clip box.
Color DC::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return kInvalidColor;
    const uint8_t* p = target_->Row(y) + size_t(x) * 3;
    return RGB(p[2], p[1], p[0]);
}

void DC::SetPixel(int x, int y, Color color) {
    if (!clip_.Contains({x, y})) return;
    Apply(target_->Row(y) + size_t(x) * 3, RasterMode::CopyPen, Bgr(color).v);
}

void DC::FillRect(const Rect& rect, Color color) {
    const Rect area = rect.Intersect(clip_);
    if (area.IsEmpty()) return;
    const Bgr bgr(color);
    const size_t offset = size_t(area.left) * 3;
    const size_t bytes = size_t(area.Width()) * 3;
    for (int y = area.top; y < area.bottom; ++y) {
        uint8_t* row = target_->Row(y) + offset;
        // With CopyPen all rows are equal, so the first is copied down. XorPen and Not depend on
        // what each row already holds.
        if (mode_ == RasterMode::CopyPen && y > area.top) {
            std::memcpy(row, target_->Row(area.top) + offset, bytes);
            continue;
        }
        for (size_t i = 0; i < bytes; i += 3) Apply(row + i, mode_, bgr.v);
    }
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
    // Advanced before the early returns, so a clipped or invisible segment still moves the dash
    // pattern on.
    dashPhase_ = int((phase + length) % period);
    if (pen_.style == PenStyle::Null || clip_.IsEmpty()) return;

    const int64_t amaj = length, amin = xMajor ? ady : adx;
    const int smaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int smin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t maj0 = xMajor ? x0 : y0, min0 = xMajor ? y0 : x0;
    const int64_t lo = xMajor ? clip_.left : clip_.top, hi = xMajor ? clip_.right : clip_.bottom;
    const int64_t minLo = xMajor ? clip_.top : clip_.left, minHi = xMajor ? clip_.bottom : clip_.right;

    int64_t kFirst, kLast;  // [kFirst, kLast)
    // Solves lo <= maj0 + smaj * k < hi for k. With a box of 0 to 8, a line from -5 to 10 visits k
    // = 5 to 12, and one from 10 to -5 visits k = 3 to 10.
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
    const int64_t twoMaj = 2 * amaj, twoMin = 2 * amin;
    // The - 1 sends halves back towards the start: with major 4 and minor 2, k = 0 to 3 gives q =
    // 0, 0, 1, 1. Starting at kFirst yields the same pixels as walking from k = 0.
    const int64_t num = twoMin * kFirst + amaj - 1;
    int64_t q = num / twoMaj, r = num % twoMaj;
    for (int64_t k = kFirst; k < kLast; ++k) {
        const int64_t major = maj0 + smaj * k, minor = min0 + smin * q;
        if (minor >= minLo && minor < minHi) {
            const uint8_t* colour = penBgr.v;
            // Counts from the line's true start, so clipping does not shift the dashes. Gaps are
            // painted only in opaque mode.
            if (dashed && (phase + k) % period >= Pen::kDashLength) colour = paintGaps ? backBgr.v : nullptr;
            if (colour) {
                const int x = int(xMajor ? major : minor), y = int(xMajor ? minor : major);
                Apply(target_->Row(y) + size_t(x) * 3, mode_, colour);
            }
        }
        r += twoMin;
        // One subtraction is enough, because twoMin never exceeds twoMaj.
        if (r >= twoMaj) {
            r -= twoMaj;
            ++q;
        }
    }
}

void DC::BitBlt(int dx, int dy, int w, int h, const Bitmap& source, int sx, int sy, BlitOp op) {
    if (w <= 0 || h <= 0) return;
    // Destination area: inside the clip box and fed by pixels inside the source bitmap.
    int64_t left = std::max<int64_t>({clip_.left, dx, int64_t(dx) - sx});
    // int64_t(dy) - sy is the target row where source row 0 lands: dy = 0 with sy = -3 gives at
    // least top = 3, so no row above the source is read.
    int64_t top = std::max<int64_t>({clip_.top, dy, int64_t(dy) - sy});
    int64_t right = std::min<int64_t>({clip_.right, int64_t(dx) + w, int64_t(dx) - sx + source.Width()});
    int64_t bottom = std::min<int64_t>({clip_.bottom, int64_t(dy) + h, int64_t(dy) - sy + source.Height()});
    // Inverting reads no source pixels, so the source's size and offset must not shrink the area.
    if (op == BlitOp::DestInvert) {
        right = std::min<int64_t>(clip_.right, int64_t(dx) + w);
        bottom = std::min<int64_t>(clip_.bottom, int64_t(dy) + h);
        left = std::max<int64_t>(clip_.left, dx);
        top = std::max<int64_t>(clip_.top, dy);
    }
    if (left >= right || top >= bottom) return;
    const size_t bytes = size_t(right - left) * 3;
    // Whatever was cut off at the left or top is skipped in the source too: dx = -10 and sx = 0
    // with left = 0 start at source column 10.
    const int srcX = int(left - dx + sx), srcY0 = int(top - dy + sy);

    // Rows of an overlapping copy within one bitmap go through a scratch row, bottom-up when moving down.
    const bool sameBitmap = &source == target_;
    std::vector<uint8_t> scratch(sameBitmap ? bytes : 0);
    const int rows = int(bottom - top);
    // When moving down, the lower rows are copied first, before the rows above them are written
    // over their source.
    const bool upward = sameBitmap && dy > sy;
    for (int n = 0; n < rows; ++n) {
        const int j = upward ? rows - 1 - n : n;
        uint8_t* out = target_->Row(int(top) + j) + size_t(left) * 3;
        if (op == BlitOp::DestInvert) {
            for (size_t i = 0; i < bytes; ++i) out[i] = uint8_t(~out[i]);
            continue;
        }
        const uint8_t* in = source.Row(srcY0 + j) + size_t(srcX) * 3;
        if (sameBitmap) {
            std::memcpy(scratch.data(), in, bytes);
            in = scratch.data();
        }
        if (op == BlitOp::SourceCopy) {
            std::memcpy(out, in, bytes);
        } else {
            for (size_t i = 0; i < bytes; ++i) out[i] ^= in[i];
        }
    }
}

// Passes the clip box along; the raster mode plays no part here.
void DC::StretchBlt(int dx, int dy, int dw, int dh, const Bitmap& source, int sx, int sy, int sw, int sh) {
    StretchCopy(*target_, dx, dy, dw, dh, source, sx, sy, sw, sh, clip_);
}

}  // namespace platform
