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

// (x / divisor) truncated toward zero and clamped to 0 ... 255, for a fixed divisor, done as a
// multiply and a shift: the resampling passes divide every channel value by the output size, and a
// hardware division there costs more than the rest of the arithmetic together. A negative x gives 0
// either way, so only x >= 0 is divided.
class ClampedQuotient {
public:
    // divisor 1 ... 65535; |x| < 2^31.
    explicit ClampedQuotient(uint32_t divisor) {
        int l = 0;
        while ((uint32_t(1) << l) < divisor) ++l;
        shift_ = 31 + l;
        // m = ceil(2^s / d) < 2^32: exact for every x < 2^31 because x * (m * d - 2^s) < 2^31 * d <= 2^s.
        multiplier_ = uint32_t(((uint64_t(1) << shift_) + divisor - 1) / divisor);
    }
    uint8_t operator()(int32_t x) const {
        if (x <= 0) return 0;
        const uint64_t q = (uint64_t(uint32_t(x)) * multiplier_) >> shift_;
        return uint8_t(q > 255 ? 255 : q);
    }

private:
    uint32_t multiplier_;
    int shift_;
};

}  // namespace ops_detail
