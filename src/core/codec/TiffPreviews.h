#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The JPEG pictures a TIFF-shaped RAW file (DNG, NEF, CR2, ARW, ORF, PEF, ...) carries beside its sensor
// data, found by walking its IFDs (the chain from IFD0, their sub-IFDs and the EXIF IFD) without
// reading the rest of the file: cameras store a small thumbnail and a large preview there.
namespace extraformats::tiffpreviews {

struct Preview {
    uint64_t offset = 0;
    uint64_t length = 0;
    int width = 0;  // from the JPEG's own frame header, as stored (before the orientation)
    int height = 0;
};

struct Layout {
    std::vector<Preview> jpegs;
    int orientation = 1;  // IFD0's
};

// `read(offset, size, buffer)` gives bytes of the file; false when they are not all there.
using Reader = std::function<bool(uint64_t offset, size_t size, uint8_t* buffer)>;

// False when the file is not TIFF-shaped. Hostile layouts are bounded: at most 64 IFDs of at most
// 512 entries, each IFD visited once.
bool Find(const Reader& read, uint64_t fileSize, Layout& out);

// The width and height in a JPEG stream's first frame header, from its first bytes; false if none.
bool JpegSize(const uint8_t* data, size_t size, int& width, int& height);

}  // namespace extraformats::tiffpreviews
