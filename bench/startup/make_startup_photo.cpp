// A 4000 x 3000 photo-like JPEG (noise and gradients, as a camera's) whose middle 40 % is one marker
// colour, so a poller can see on the screen when the picture has been painted.
//   make_startup_photo OUT.jpg
#include <cstdio>
#include <cstdint>
#include <vector>

#include "JpegFixture.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const int w = 4000, h = 3000;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    uint32_t noise = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            if (x > w * 3 / 10 && x < w * 7 / 10 && y > h * 3 / 10 && y < h * 7 / 10) {
                p[0] = 230, p[1] = 20, p[2] = 200;  // the marker
                continue;
            }
            noise = noise * 1664525u + 1013904223u;
            p[0] = uint8_t(40 + x * 120 / w + (noise >> 27));
            p[1] = uint8_t(60 + y * 120 / h + ((noise >> 22) & 31));
            p[2] = uint8_t(((x / 211 + y / 173) & 1) * 60 + ((noise >> 17) & 31));
        }
    return fixture::WriteJpegFile(argv[1], w, h, rgb.data(), size_t(w) * 3, fixture::PixelOrder::Rgb, 90) ? 0 : 1;
}
