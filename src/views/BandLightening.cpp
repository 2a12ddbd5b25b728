#include "views/BandLightening.h"

#include <cstdint>
#include <cstring>

void LightenBand(platform::Bitmap& band) {
    // (3c + 255) / 4 = c + (255 - c) / 4 exactly, and that sum never passes 255, so eight bytes go at
    // once in a 64-bit word without carries between them. Row padding is lightened too; nobody reads it.
    constexpr uint64_t kLow6 = 0x3F3F3F3F3F3F3F3Full;
    uint8_t* p = band.Bits();
    const size_t n = band.ByteSize();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        w += (~w >> 2) & kLow6;
        std::memcpy(p + i, &w, 8);
    }
    for (; i < n; ++i) p[i] = uint8_t(p[i] + (uint8_t(~p[i]) >> 2));
}
