#pragma once

#include <cstdint>

// How each decoder turns the size limits into a reduction. Limits below 1 count as 1.
namespace reduction {

// d = max(w / limitWidth, h / limitHeight) + 1, integer divisions.
uint32_t Divisor(uint32_t w, uint32_t h, uint32_t limitWidth, uint32_t limitHeight);
// The TIFF reader's box factor for a divisor: d when d <= 2, 4 for 3 or 4, 8 from 5 on.
uint32_t TiffFactor(uint32_t d);
// The JPEG full-picture scale_denom: the divisor, but only when the picture has more pixels than
// the limits allow (32-bit unsigned products, as the device computed them); otherwise 1.
uint32_t JpegPictureDenom(uint32_t w, uint32_t h, uint32_t limitWidth, uint32_t limitHeight);
// The JPEG thumbnail scale_denom for thumbnails fitting a square of `box` pixels. Up to 50 (the
// device's thumbnails): max(w / 101, h / 101) + 1. Larger boxes: the smallest scale whose long side
// still covers the box, so a thumbnail is reduced to its cell and never enlarged.
uint32_t JpegThumbnailDenom(uint32_t w, uint32_t h, uint32_t box = 50);
// The JPEG scale_denom for a picture shown fitted in a box of boxWidth x boxHeight pixels: the
// smallest scale (8, 4, 2, 1) whose decoded size still covers the fitted size, stood either way up
// (the EXIF orientation is read later), so the picture is never enlarged to fill the view. 1 for an
// empty box.
uint32_t JpegShownDenom(uint32_t w, uint32_t h, uint32_t boxWidth, uint32_t boxHeight);
// The scale a scale_denom gives, as a power-of-two denominator: 1, 2 (for 2 or 3), 4 (4 to 7) or 8.
// libjpeg-turbo would turn 3 into 3/8; we keep the classic steps.
uint32_t JpegScale(uint32_t denom);
// The decoded size of one side at that scale (rounded up, as libjpeg does).
uint32_t JpegScaledSize(uint32_t size, uint32_t denom);
// The TIFF thumbnail factor: from the divisor with (4 box + 1) × (4 box + 1) limits (201 for 50).
uint32_t TiffThumbnailFactor(uint32_t w, uint32_t h, uint32_t box = 50);

}  // namespace reduction
