#pragma once

#include <cstdint>
#include <memory>

#include "core/meta/CameraData.h"
#include "core/meta/PictureMetadata.h"
#include "platform/gdi/Bitmap.h"

// The decoded full picture and its thumbnail of one picture record: 24-bit blue-green-red, top row
// first, rows padded to 4 bytes. `bits` and `thumbBits` point into the bitmaps that own them. Records
// of the same file share one thumbnail, so a thumbnail is never changed once it is set: a new one
// takes its place.
struct PixelBuffer {
    uint8_t* bits = nullptr;
    uint8_t* thumbBits = nullptr;
    std::unique_ptr<platform::Bitmap> bitmap;
    std::shared_ptr<platform::Bitmap> thumbBitmap;
    uint16_t sourceWidth = 0;
    uint16_t sourceHeight = 0;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t stride = 0;  // 32-bit: a 16-bit stride wraps for rows wider than 21845 pixels
    uint16_t thumbWidth = 0;
    uint16_t thumbHeight = 0;
    uint32_t thumbStride = 0;
    // From the last full-picture decode; saves carry it over.
    PictureMetadata metadata;
    // The file's camera data, read with the thumbnail (on the thread that made it); null when none.
    std::shared_ptr<const CameraData> camera;

    // Takes a new full picture (null releases it) and keeps the size fields in step.
    void SetPicture(std::unique_ptr<platform::Bitmap> picture);
    void SetThumbnail(std::shared_ptr<platform::Bitmap> thumbnail);
};
