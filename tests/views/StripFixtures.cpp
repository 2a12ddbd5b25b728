#include "StripFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace viewtest {

namespace {

// Scrambles the bits so that neighbouring inputs give unrelated results. The unsigned
// multiplications may wrap, which is well defined; an input of 0 stays 0.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

uint8_t Clamp(float v) {
    // The limit comes before the cast, since converting a float outside the byte range is
    // undefined. A red of 255 with a grain of 12 would be 267 and is stored as 255.
    return uint8_t(std::clamp(v, 0.0f, 255.0f));
}

}  // namespace

std::unique_ptr<platform::Bitmap> MakePhoto(int width, int height, unsigned seed) {
    auto bitmap = platform::Bitmap::Create(width, height);
    if (!bitmap) return bitmap;
    const float hue = float(Hash(seed) % 1000) / 1000.0f;
    const float sunX = 0.2f + 0.6f * float(Hash(seed + 7) % 1000) / 1000.0f;
    const float horizon = 0.45f + 0.2f * float(Hash(seed + 3) % 1000) / 1000.0f;
    const float phase = float(Hash(seed + 11) % 628) / 100.0f;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap->Row(y);
        const float fy = float(y) / float(height);
        for (int x = 0; x < width; ++x) {
            const float fx = float(x) / float(width);
            float r, g, b;
            const float hill = horizon + 0.08f * std::sin(fx * 7.0f + phase) + 0.04f * std::sin(fx * 19.0f);
            if (fy < hill) {
                // Sky: deep blue at the top to a warm haze at the horizon, and a sun.
                const float t = fy / hill;
                r = 40 + 170 * t + 60 * hue;
                g = 90 + 120 * t;
                b = 190 + 40 * t - 50 * hue;
                const float dx = (fx - sunX) * float(width), dy = (fy - 0.25f) * float(height);
                const float d = std::sqrt(dx * dx + dy * dy) / float(std::min(width, height));
                if (d < 0.08f) {
                    r = 255, g = 240, b = 190;
                } else if (d < 0.25f) {
                    const float k = (0.25f - d) / 0.17f;
                    r += 80 * k, g += 60 * k, b += 10 * k;
                }
            } else {
                // Ground: green fields darkening to the front, with rows of texture.
                const float t = (fy - hill) / (1.0f - hill + 1e-3f);
                const float rows = 0.5f + 0.5f * std::sin(fy * 140.0f + fx * 9.0f);
                r = 70 + 60 * hue - 40 * t + 20 * rows;
                g = 130 - 60 * t + 25 * rows;
                b = 50 - 20 * t;
            }
            const float grain =
                float(int(Hash(uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed) % 25) - 12);
            row[3 * x + 0] = Clamp(b + grain);
            row[3 * x + 1] = Clamp(g + grain);
            row[3 * x + 2] = Clamp(r + grain);
        }
    }
    return bitmap;
}

std::unique_ptr<platform::Bitmap> MakeSolid(int width, int height, platform::Color color) {
    auto bitmap = platform::Bitmap::Create(width, height);
    if (!bitmap) return bitmap;
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap->Row(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x + 0] = platform::BlueOf(color);
            row[3 * x + 1] = platform::GreenOf(color);
            row[3 * x + 2] = platform::RedOf(color);
        }
    }
    return bitmap;
}

std::unique_ptr<platform::Bitmap> MakeThumbnail(const platform::Bitmap& photo) {
    const int w = photo.Width(), h = photo.Height();
    // The longer side becomes 50, so 160 x 120 gives 50 x 37. The lower bound of 1 keeps a very
    // narrow picture from getting a side of 0.
    const int tw = w >= h ? 50 : std::max(1, 50 * w / h);
    const int th = w >= h ? std::max(1, 50 * h / w) : 50;
    auto thumb = platform::Bitmap::Create(tw, th);
    if (!thumb) return thumb;
    for (int ty = 0; ty < th; ++ty) {
        // Each row begins where the one before ended: with 120 rows onto 37, the first covers 0 to
        // 2 and the second 3 to 5. For a picture smaller than its thumbnail the range could be
        // empty, so it takes at least one row and the division by n stays valid.
        const int y0 = ty * h / th, y1 = std::max(y0 + 1, (ty + 1) * h / th);
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = tx * w / tw, x1 = std::max(x0 + 1, (tx + 1) * w / tw);
            int sum[3] = {0, 0, 0};
            for (int y = y0; y < y1; ++y) {
                const uint8_t* p = photo.Row(y) + 3 * x0;
                for (int x = x0; x < x1; ++x, p += 3) {
                    sum[0] += p[0], sum[1] += p[1], sum[2] += p[2];
                }
            }
            const int n = (y1 - y0) * (x1 - x0);
            for (int c = 0; c < 3; ++c) thumb->Row(ty)[3 * tx + c] = uint8_t(sum[c] / n);
        }
    }
    return thumb;
}

Image& AddPicture(COvViewDoc& album, Shape shape, int width, int height, unsigned seed, int thumbWidth,
                  int thumbHeight) {
    auto picture = std::make_unique<Image>();
    // The number follows the album's size: the first picture is IMG_1000.jpg, the second
    // IMG_1001.jpg.
    picture->m_name = QStringLiteral("IMG_%1.jpg").arg(1000 + int(album.m_pictures.size()));
    picture->m_folder = QStringLiteral("\\My Documents");
    // A Pending picture differs from a Missing one only here: it counts as existing but gets no
    // pixels and no loaded flags.
    picture->m_exists = shape != Shape::Missing;
    if (shape == Shape::Decoded || shape == Shape::Thumbnail) {
        auto photo = MakePhoto(width, height, seed);
        // The thumbnail must be made first, because the photo is moved into the record below and
        // can't be read afterwards.
        picture->m_pixels->SetThumbnail(thumbWidth > 0
                                            ? MakeSolid(thumbWidth, thumbHeight, platform::RGB(200, 50, 50))
                                            : MakeThumbnail(*photo));
        picture->m_thumbnailLoaded = true;
        if (shape == Shape::Decoded) {
            picture->m_pixels->SetPicture(std::move(photo));
            picture->m_loaded = true;
        }
    }
    album.m_pictures.push_back(std::move(picture));
    // The local pointer is empty after the move, so the reference comes from the album. It stays
    // valid when more pictures are added, as the list holds pointers and not the records
    // themselves.
    return *album.m_pictures.back();
}

platform::Color PixelAt(const platform::Bitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.Row(y) + bitmap.BytesPerPixel() * x;
    return platform::RGB(p[2], p[1], p[0]);
}

}  // namespace viewtest
