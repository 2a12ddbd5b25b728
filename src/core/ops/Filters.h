#pragma once

class Image;

// The 3 x 3 filters. Each writes a new picture of the same size in which only the interior pixels are
// computed from their neighbourhood in the old one; the one-pixel frame stays black, so a picture one
// or two pixels wide or high comes out all black. Fail and change nothing when no picture is held or
// the new picture cannot be made; on success the record is marked modified.

// Laplacian sharpening, mid + 3 * (4 mid - up - down - left - right) / 10 per channel; a pixel that
// leaves 0 ... 255 on one side is shifted back as a whole so its hue stays.
bool Sharpen(Image& image);
// 3 x 3 box average, truncated.
bool Blur(Image& image);
// Edge-preserving: the means of whichever 2 x 2 quadrant around the pixel varies least.
bool Smooth(Image& image);
