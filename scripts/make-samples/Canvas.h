// Small toolkit for painting the sample pictures: float colours, noise, a float picture that is shaded in
// parallel, and the bridges to QImage so that QPainter can draw objects over a shaded background.
#pragma once

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace samples {

struct Col {
    float r = 0, g = 0, b = 0;
};

inline Col operator+(Col a, Col b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Col operator-(Col a, Col b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Col operator*(Col a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Col operator*(float s, Col a) {
    return a * s;
}
inline Col operator*(Col a, Col b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

// 0xRRGGBB to a colour with channels in 0..1.
inline Col hex(uint32_t rgb) {
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f};
}
inline QColor qcol(Col c, float alpha = 1.f) {
    auto q = [](float v) { return int(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f)); };
    return QColor(q(c.r), q(c.g), q(c.b), q(alpha));
}

inline float clamp01(float x) {
    return std::fmin(std::fmax(x, 0.f), 1.f);
}
inline float mixf(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Col mix(Col a, Col b, float t) {
    return a + (b - a) * t;
}
inline float smoothstep(float e0, float e1, float x) {
    const float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.f - 2.f * t);
}
inline float fract(float x) {
    return x - std::floor(x);
}
inline float luma(Col c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Linear ramp through evenly spaced or explicitly placed stops.
struct Stop {
    float at;
    Col col;
};
Col ramp(const std::vector<Stop>& stops, float t);

// Deterministic generator, so that every run gives the same pictures.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float uni() { return float(next() >> 40) / float(1 << 24); }
    float range(float a, float b) { return a + (b - a) * uni(); }
    int below(int n) { return int(next() % uint64_t(n)); }

private:
    uint64_t s_;
};

uint32_t hash2(int x, int y, uint32_t seed);
inline float hashUnit(int x, int y, uint32_t seed) {
    return (hash2(x, y, seed) >> 8) / float(1 << 24);
}

// Gradient noise in about -1..1 and its sums.
float noise(float x, float y, uint32_t seed);
float fbm(float x, float y, int octaves, uint32_t seed, float gain = 0.5f);
// Sharp crests where the noise crosses zero, in 0..1.
float ridged(float x, float y, int octaves, uint32_t seed);

// A picture of float colours. Coordinates given to shaders are in picture heights: u in 0..aspect, v in 0..1,
// v downwards, so the same scene renders alike at any size.
class Picture {
public:
    Picture(int w, int h) : w_(w), h_(h), px_(size_t(w) * h) {}
    int width() const { return w_; }
    int height() const { return h_; }
    float aspect() const { return float(w_) / h_; }
    float pixel() const { return 1.f / h_; }
    Col& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
    const Col& at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
    Col sample(float u, float v) const;  // bilinear, in picture heights

    // Sets every pixel to f(u, v) on four threads.
    void shade(const std::function<Col(float u, float v)>& f);
    // Replaces every pixel with f(u, v, old colour).
    void filter(const std::function<Col(float u, float v, Col c)>& f);
    void blur(float radius);  // three box passes, radius in pixels

    QImage toImage(bool dither = true) const;
    static Picture fromImage(const QImage& image);

private:
    int w_, h_;
    std::vector<Col> px_;
};

// A painter over an image whose unit is the picture height, antialiased.
class Sketch {
public:
    explicit Sketch(QImage& image);
    QPainter& p() { return painter_; }
    void ellipse(float cx, float cy, float rx, float ry, const QColor& c);
    void polygon(const std::vector<QPointF>& pts, const QColor& c);

private:
    QPainter painter_;
};

void parallelRows(int rows, const std::function<void(int y)>& f);

}  // namespace samples
