// A 4000 x 3000 photo-like JPEG with detail everywhere: several octaves of value noise (as foliage,
// clouds or rock) with per-pixel grain on top, no flat area, so neither the decoder nor the scaler gets
// an easy patch and a poller sees every frame the program shows differ from the last.
//   make_startup_photo OUT.jpg
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "JpegFixture.h"

namespace {

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smoothly interpolated lattice noise in [0, 1) with a cell of `cell` pixels.
float ValueNoise(int x, int y, int cell, uint32_t seed) {
    const int cx = x / cell, cy = y / cell;
    float fx = float(x % cell) / float(cell), fy = float(y % cell) / float(cell);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int i, int j) { return float(Hash(uint32_t(cx + i), uint32_t(cy + j), seed) >> 8) / 16777216.0f; };
    const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * fx;
    const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * fx;
    return top + (bottom - top) * fy;
}

float Fractal(int x, int y, uint32_t seed) {
    float sum = 0, weight = 0.5f;
    for (int cell = 512; cell >= 2; cell /= 2, weight *= 0.62f) sum += weight * ValueNoise(x, y, cell, seed + uint32_t(cell));
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int w = 4000, h = 3000;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            const uint32_t grain = Hash(uint32_t(x), uint32_t(y), 99);
            for (int c = 0; c < 3; ++c) {
                const float v = Fractal(x, y, uint32_t(c) * 7919u) * 200.0f + float((grain >> (8 * c)) & 31) - 16.0f;
                p[c] = uint8_t(std::lround(std::fmin(255.0f, std::fmax(0.0f, v + 20.0f))));
            }
        }
    return fixture::WriteJpegFile(argv[1], w, h, rgb.data(), size_t(w) * 3, fixture::PixelOrder::Rgb, 90) ? 0 : 1;
}
