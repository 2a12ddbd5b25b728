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
// The JPEG thumbnail scale_denom: max(w / 101, h / 101) + 1.
uint32_t JpegThumbnailDenom(uint32_t w, uint32_t h);
// The scale a scale_denom gives, as a power-of-two denominator: 1, 2 (for 2 or 3), 4 (4 to 7) or 8.
// libjpeg-turbo would turn 3 into 3/8; we keep the classic steps.
uint32_t JpegScale(uint32_t denom);
// The decoded size of one side at that scale (rounded up, as libjpeg does).
uint32_t JpegScaledSize(uint32_t size, uint32_t denom);
// The TIFF thumbnail factor: from the divisor with 201 × 201 limits.
uint32_t TiffThumbnailFactor(uint32_t w, uint32_t h);

}  // namespace reduction
