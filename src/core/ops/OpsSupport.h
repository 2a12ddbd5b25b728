#pragma once

#include <cstdint>
#include <memory>

#include "core/Image.h"
#include "platform/gdi/Bitmap.h"

// Helpers shared by the pixel operations; not part of their interface.
namespace ops_detail {

// A full picture is held: its bits and the bitmap that owns them.
inline bool HasPicture(const Image& image) {
    return image.m_pixels->bits != nullptr && image.m_pixels->bitmap != nullptr;
}

// Puts a finished result in place of the old picture and marks the record edited.
inline void ReplacePicture(Image& image, std::unique_ptr<platform::Bitmap> picture) {
    image.m_pixels->SetPicture(std::move(picture));
    image.m_modified = true;
}

inline int Clamp255(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

inline int ClampInt(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// "Error" with the system's text for the last error, as the device shows a failed bitmap creation.
void ShowLastErrorMessage();
// "Not Enough Memory For This Operation" under the program's name, OK only.
void ShowNotEnoughMemoryMessage();

// Division of a signed value by a fixed positive divisor, truncating toward zero, done as a multiply
// and a shift: the resampling passes divide every channel value by the output size, and a hardware
// division there costs more than the rest of the arithmetic together.
class TruncatingDivider {
public:
    // divisor 1 ... 65535; numerators must satisfy |x| < 2^31.
    explicit TruncatingDivider(uint32_t divisor) {
        int l = 0;
        while ((uint64_t(1) << l) < divisor) ++l;
        shift_ = 31 + l;
        // m = ceil(2^s / d): exact for every x < 2^31 because x * (m * d - 2^s) < 2^31 * d <= 2^s.
        multiplier_ = ((uint64_t(1) << shift_) + divisor - 1) / divisor;
    }
    int32_t operator()(int32_t x) const {
        const uint64_t magnitude = x < 0 ? uint64_t(-int64_t(x)) : uint64_t(x);
        const int32_t q = int32_t((magnitude * multiplier_) >> shift_);
        return x < 0 ? -q : q;
    }

private:
    uint64_t multiplier_;
    int shift_;
};

}  // namespace ops_detail
