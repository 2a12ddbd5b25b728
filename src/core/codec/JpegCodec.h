#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// The libjpeg calls of JPGImage, each run in a function of its own: libjpeg reports fatal errors by
// a longjmp back into that function, so nothing with a destructor may live in it. Output memory and
// texts come from the caller through callbacks, so the caller's objects own everything.
namespace jpegcodec {

// Progressive files with more scans than this are refused: each scan costs a pass over the whole
// coefficient buffer, and hostile files carry thousands of them.
constexpr int kMaxScans = 100;

struct DecodeJob {
    FILE* file = nullptr;
    // Thumbnail: IFAST, the thumbnail reduction and the APP7 markers. Otherwise ISLOW and the
    // full-picture reduction with the limits below.
    bool thumbnail = false;
    // The square a thumbnail is made for.
    uint32_t thumbnailBox = 50;
    uint32_t limitWidth = 0;
    uint32_t limitHeight = 0;
    // A full picture decoded for a view of this many pixels only: reduced further, as far as libjpeg's
    // scales allow while the result still covers the picture fitted into the view. 0 for none.
    uint32_t shownWidth = 0;
    uint32_t shownHeight = 0;
    // Only the header and the markers: the callbacks run and the size is set, no pixel is decoded and
    // `allocate` is not called.
    bool headerOnly = false;
    // Upper bound of libjpeg's own working memory (the coefficient buffer of progressive files).
    size_t maxMemory = 0;
    // Called once the output size is known; gives the first row and the row pitch of a top-down
    // 24-bit buffer of that size, or null when it cannot be made.
    uint8_t* (*allocate)(void* context, unsigned width, unsigned height, size_t* stride) = nullptr;
    // Called for every saved APP7 marker, in file order, before decompression starts.
    void (*marker)(void* context, const uint8_t* data, unsigned length) = nullptr;
    // When set, called with the first EXIF APP1 marker's data and with the ICC profile the APP2
    // markers carry, before decompression starts.
    void (*exif)(void* context, const uint8_t* data, unsigned length) = nullptr;
    void (*icc)(void* context, const uint8_t* data, unsigned length) = nullptr;
    // When set, called with the XMP packet of the first XMP APP1 marker (its namespace header left out).
    void (*xmp)(void* context, const uint8_t* data, unsigned length) = nullptr;
    // Turns one row of CMYK samples (as stored: Adobe's files hold them inverted) into blue-green-red.
    // CMYK and YCCK files are refused without it.
    void (*cmykRow)(void* context, bool inverted, const uint8_t* cmyk, uint8_t* bgr, unsigned width) = nullptr;
    void* context = nullptr;

    // Results.
    bool cmyk = false;  // the file's samples were CMYK and went through cmykRow
    uint32_t imageWidth = 0;
    uint32_t imageHeight = 0;
    // The scale_denom the full picture (the limits alone) takes, and the one the decode used.
    uint32_t fullDenom = 1;
    uint32_t denom = 1;
    bool allocationFailed = false;
    int warnings = 0;
    // The JFIF header's density, when the file has one.
    bool hasDensity = false;
    int densityUnit = 0;
    unsigned xDensity = 0;
    unsigned yDensity = 0;
    // The quality the file was written at, estimated from its luminance table (0 when unknown), and
    // its luminance sampling factors (2 x 2 for 4:2:0, 1 x 1 for 4:4:4) for three-component files.
    int quality = 0;
    int lumaH = 0;
    int lumaV = 0;
};

// False on any library error or a failed allocation; everything libjpeg allocated is freed.
bool Decode(DecodeJob& job);

struct EncodeJob {
    FILE* file = nullptr;
    const uint8_t* bits = nullptr;  // blue-green-red, top row first
    unsigned width = 0;
    unsigned height = 0;
    size_t stride = 0;
    int quality = -1;  // -1 keeps the library's default
    // The luminance sampling factors, the chroma components taking 1 x 1; 0 keeps 4:2:0.
    int lumaH = 0;
    int lumaV = 0;
    // The two APP7 marker payloads, written right after the JFIF header.
    const uint8_t* description = nullptr;
    unsigned descriptionLength = 0;
    const uint8_t* author = nullptr;
    unsigned authorLength = 0;
    // Carried over from the source: an APP1 marker's data (at most 65533 bytes, else left out), an
    // ICC profile (split over APP2 markers) and the JFIF density.
    const uint8_t* exif = nullptr;
    unsigned exifLength = 0;
    const uint8_t* icc = nullptr;
    unsigned iccLength = 0;
    // An XMP packet, written after its namespace header in an APP1 marker (left out when too long).
    const uint8_t* xmp = nullptr;
    unsigned xmpLength = 0;
    bool hasDensity = false;
    int densityUnit = 0;
    unsigned xDensity = 0;
    unsigned yDensity = 0;
};

bool Encode(const EncodeJob& job);

}  // namespace jpegcodec
