#pragma once

#include <cstddef>

namespace res::detail {

// Filled by the build from src/res/bitmaps (tools/EmbedBitmaps.cmake).
struct BitmapEntry {
    const char* name;
    const unsigned char* data;
    size_t size;
};
extern const BitmapEntry kBitmaps[];
extern const size_t kBitmapCount;

}  // namespace res::detail
