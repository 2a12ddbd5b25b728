/*
 * Computes procedural noise and turns it, through per-pixel callbacks, into float pictures and
 * then 8-bit images. The integer hash picks the gradients for the noise, which the two octave sums
 * build on, and it also supplies the dither. Shading, filtering, blurring and conversion all split
 * their rows or columns over the same thread helper, so callbacks run concurrently and must not
 * change shared state without locking. Drawing with QPainter works on the converted image, not on
 * the float picture.
 */
#include "Canvas.h"

#include <algorithm>
#include <thread>

namespace samples {

// Needs at least one stop, in ascending order; t beyond either end gets the end colour. On
// reaching stop i, t is above the previous stop, so the divisor is positive even when two stops
// coincide. With stops at 0, 0.5 and 1, t = 0.75 mixes the last two half and half.
Col ramp(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().col;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float k = (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at);
            return mix(stops[i - 1].col, stops[i].col, k);
        }
    }
    return stops.back().col;
}

// Unsigned arithmetic wraps, so negative coordinates are fine. The shifts carry high bits down,
// which matters because the noise uses only the lowest four.
uint32_t hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

namespace {

// Sixteen unit gradients; enough directions that no lattice axis shows.
const float kGrad[16][2] = {{1, 0},  {0.9239f, 0.3827f},   {0.7071f, 0.7071f},   {0.3827f, 0.9239f},
                            {0, 1},  {-0.3827f, 0.9239f},  {-0.7071f, 0.7071f},  {-0.9239f, 0.3827f},
                            {-1, 0}, {-0.9239f, -0.3827f}, {-0.7071f, -0.7071f}, {-0.3827f, -0.9239f},
                            {0, -1}, {0.3827f, -0.9239f},  {0.7071f, -0.7071f},  {0.9239f, -0.3827f}};

inline float corner(int ix, int iy, float fx, float fy, uint32_t seed) {
    const float* g = kGrad[hash2(ix, iy, seed) & 15];
    return g[0] * fx + g[1] * fy;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases;
// fade(0.5) is 0.5.
inline float fade(float t) {
    return t * t * t * (t * (t * 6.f - 15.f) + 10.f);
}

}  // namespace

float noise(float x, float y, uint32_t seed) {
    // Floor rather than a cast, which would round towards zero: x = -0.3 belongs to cell -1 with
    // dx = 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = fade(dx), v = fade(dy);
    const float a = corner(ix, iy, dx, dy, seed);
    const float b = corner(ix + 1, iy, dx - 1, dy, seed);
    const float c = corner(ix, iy + 1, dx, dy - 1, seed);
    const float d = corner(ix + 1, iy + 1, dx - 1, dy - 1, seed);
    // Unit gradients peak near 0.707 in the middle of a cell, so the factor stretches the range to
    // about -1..1.
    return 1.41f * mixf(mixf(a, b, u), mixf(c, d, u), v);
}

float fbm(float x, float y, int octaves, uint32_t seed, float gain) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * noise(x, y, seed + uint32_t(i) * 131u);
        norm += amp;
        amp *= gain;
        // Rotate between octaves so the lattices of the octaves do not line up.
        const float nx = 1.6f * x + 1.2f * y, ny = -1.2f * x + 1.6f * y;
        // The matrix doubles the frequency as it turns, since (1.6, 1.2) has length 2. The shift
        // keeps the octaves from all being zero at the origin.
        x = nx + 17.3f;
        y = ny + 9.1f;
    }
    return sum / norm;
}

float ridged(float x, float y, int octaves, uint32_t seed) {
    float sum = 0, amp = 1, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Noise 0 gives the full 1, while noise of 0.5 either way gives 0.25 after squaring, which
        // narrows the crests.
        const float n = 1.f - std::fabs(noise(x, y, seed + uint32_t(i) * 131u));
        sum += amp * n * n;
        norm += amp;
        amp *= 0.5f;
        const float nx = 1.6f * x + 1.2f * y, ny = -1.2f * x + 1.6f * y;
        x = nx + 5.7f;
        y = ny + 3.3f;
    }
    return sum / norm;
}

void parallelRows(int rows, const std::function<void(int y)>& f) {
    const int threads = 4;  // the machine is shared
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            // Each thread takes every fourth row, so costly regions are shared out evenly. t is
            // captured by value because the loop goes on changing it.
            for (int y = t; y < rows; y += threads) f(y);
        });
    }
    for (auto& th : pool) th.join();
}

// Both axes scale by the height. Taking off 0.5 puts whole numbers on pixel centres, and positions
// outside use the edge pixels.
Col Picture::sample(float u, float v) const {
    const float x = std::clamp(u * h_ - 0.5f, 0.f, float(w_ - 1)),
                y = std::clamp(v * h_ - 0.5f, 0.f, float(h_ - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, w_ - 1), y1 = std::min(y0 + 1, h_ - 1);
    const float fx = x - x0, fy = y - y0;
    return mix(mix(at(x0, y0), at(x1, y0), fx), mix(at(x0, y1), at(x1, y1), fx), fy);
}

void Picture::shade(const std::function<Col(float, float)>& f) {
    parallelRows(h_, [&](int y) {
        const float v = (y + 0.5f) / h_;
        for (int x = 0; x < w_; ++x) at(x, y) = f((x + 0.5f) / h_, v);
    });
}

void Picture::filter(const std::function<Col(float, float, Col)>& f) {
    parallelRows(h_, [&](int y) {
        const float v = (y + 0.5f) / h_;
        for (int x = 0; x < w_; ++x) at(x, y) = f((x + 0.5f) / h_, v, at(x, y));
    });
}

namespace {

// Running-sum box filter, with a cost independent of r. The input and output must be different
// buffers, because pixels already passed are read again when they leave the window.
void boxLine(const Col* in, Col* out, int n, int stride, int r) {
    Col acc;
    const float inv = 1.f / float(2 * r + 1);
    auto get = [&](int i) { return in[size_t(std::clamp(i, 0, n - 1)) * stride]; };
    // Past the ends the edge pixel repeats: with r = 2 the first sum holds pixel 0 three times,
    // then 1 and 2.
    for (int i = -r; i <= r; ++i) acc = acc + get(i);
    for (int i = 0; i < n; ++i) {
        out[size_t(i) * stride] = acc * inv;
        acc = acc + get(i + r + 1) - get(i - r);
    }
}

}  // namespace

void Picture::blur(float radius) {
    // Three box passes approximate a Gaussian whose deviation is about the radius.
    const int r = std::max(1, int(std::lround(radius * 0.85f)));
    std::vector<Col> tmp(px_.size());
    for (int pass = 0; pass < 3; ++pass) {
        // Rows go into tmp and columns come back, so each pass ends in px_.
        parallelRows(h_, [&](int y) { boxLine(&px_[size_t(y) * w_], &tmp[size_t(y) * w_], w_, 1, r); });
        parallelRows(w_, [&](int x) { boxLine(&tmp[x], &px_[x], h_, w_, r); });
    }
}

QImage Picture::toImage(bool dither) const {
    QImage img(w_, h_, QImage::Format_RGB32);
    parallelRows(h_, [&](int y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w_; ++x) {
            // Half a step of noise hides the bands that smooth skies would show at eight bits.
            const float d = dither ? (hashUnit(x, y, 77u) - 0.5f) / 255.f : 0.f;
            // One offset serves all three channels, so the dither changes brightness without
            // adding coloured specks.
            const Col c = at(x, y);
            auto q = [&](float v) { return int(std::lround(clamp01(v + d) * 255.f)); };
            line[x] = qRgb(q(c.r), q(c.g), q(c.b));
        }
    });
    return img;
}

Picture Picture::fromImage(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    Picture pic(img.width(), img.height());
    parallelRows(pic.h_, [&](int y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < pic.w_; ++x)
            pic.at(x, y) = {qRed(line[x]) / 255.f, qGreen(line[x]) / 255.f, qBlue(line[x]) / 255.f};
    });
    return pic;
}

// Scales both axes by the height, matching the shaders' coordinates. The painter stays active on
// the image until the Sketch is destroyed, so the image must outlive it.
Sketch::Sketch(QImage& image) : painter_(&image) {
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.scale(image.height(), image.height());
    painter_.setPen(Qt::NoPen);
}

void Sketch::ellipse(float cx, float cy, float rx, float ry, const QColor& c) {
    painter_.setBrush(c);
    painter_.drawEllipse(QPointF(cx, cy), rx, ry);
}

void Sketch::polygon(const std::vector<QPointF>& pts, const QColor& c) {
    painter_.setBrush(c);
    painter_.drawPolygon(pts.data(), int(pts.size()));
}

}  // namespace samples
