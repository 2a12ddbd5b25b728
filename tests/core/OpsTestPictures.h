#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "core/Image.h"
#include "platform/gdi/Bitmap.h"
#include "platform/ui/ScriptedUi.h"

// Small pictures made in code for the pixel-operation tests.
namespace opstest {

struct Px {
    uint8_t b = 0, g = 0, r = 0;
    bool operator==(const Px& o) const { return b == o.b && g == o.g && r == o.r; }
    bool operator!=(const Px& o) const { return !(*this == o); }
};
inline std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ")";
}
inline Px Grey(int v) {
    return {uint8_t(v), uint8_t(v), uint8_t(v)};
}

// A loaded record of w x h whose pixel (x, y) is fill(x, y). Row padding holds 0xEE so that tests can
// see whether an operation touched it.
inline std::unique_ptr<Image> MakePicture(int w, int h, const std::function<Px(int, int)>& fill) {
    auto image = std::make_unique<Image>();
    auto bmp = platform::Bitmap::Create(w, h);
    EXPECT_TRUE(bmp) << w << "x" << h;
    if (!bmp) return image;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = bmp->Row(y);
        for (uint32_t k = 3 * uint32_t(w); k < bmp->Stride(); ++k) row[k] = 0xEE;
        for (int x = 0; x < w; ++x) {
            const Px p = fill(x, y);
            row[3 * x] = p.b;
            row[3 * x + 1] = p.g;
            row[3 * x + 2] = p.r;
        }
    }
    image->m_pixels->SetPicture(std::move(bmp));
    image->m_exists = true;
    image->m_loaded = true;
    return image;
}

inline std::unique_ptr<Image> MakeFlat(int w, int h, Px p) {
    return MakePicture(w, h, [p](int, int) { return p; });
}

// Every pixel different from every other one of a picture up to 256 x 256, so a misplaced pixel shows.
inline Px Unique(int x, int y) {
    return {uint8_t(x), uint8_t(y), uint8_t(x * 7 + y * 13)};
}

// Pseudo-random but reproducible content.
inline Px Noise(int x, int y) {
    uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
    v ^= v >> 13;
    v *= 0x5bd1e995u;
    v ^= v >> 15;
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16)};
}

inline Px At(const Image& image, int x, int y) {
    const uint8_t* p = image.m_pixels->bits + size_t(y) * image.m_pixels->stride + 3 * size_t(x);
    return {p[0], p[1], p[2]};
}

// The whole picture, padding included, for "nothing changed" checks.
inline std::vector<uint8_t> Snapshot(const Image& image) {
    const PixelBuffer& pb = *image.m_pixels;
    if (!pb.bits) return {};
    return std::vector<uint8_t>(pb.bits, pb.bits + size_t(pb.stride) * pb.height);
}

// Only the pixel bytes, row by row: what a new picture must match when its padding may differ.
inline std::vector<uint8_t> PixelsOf(const Image& image) {
    const PixelBuffer& pb = *image.m_pixels;
    std::vector<uint8_t> out;
    for (int y = 0; pb.bits && y < pb.height; ++y) {
        const uint8_t* row = pb.bits + size_t(y) * pb.stride;
        out.insert(out.end(), row, row + 3 * size_t(pb.width));
    }
    return out;
}

// Records message boxes while installed.
class RecordingUi : public platform::ui::ScriptedUi {
public:
    RecordingUi() { platform::ui::SetUi(this); }
    ~RecordingUi() override { platform::ui::SetUi(nullptr); }
    std::vector<Call> boxes() const { return callsOf(Kind::MessageBox); }
};

// Lowers the bitmap allocation limit for one test so that creating a picture fails.
class AllocationLimit {
public:
    explicit AllocationLimit(size_t bytes) : old_(platform::Bitmap::AllocationLimit()) {
        platform::Bitmap::SetAllocationLimit(bytes);
    }
    ~AllocationLimit() { platform::Bitmap::SetAllocationLimit(old_); }

private:
    size_t old_;
};

}  // namespace opstest
