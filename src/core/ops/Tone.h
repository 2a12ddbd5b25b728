#pragma once

class Image;

// Tone operations on the full picture, in place, every result clamped to 0 ... 255. Each fails and
// changes nothing when no picture is held; on success the record is marked modified, even when no
// value changed.

// v + delta ("Brighten" 30, "Darken" -30, the brightness/contrast dialog -100 ... 100).
bool AddBrightness(Image& image, int delta);
// v * (amount + 100) / 100 - amount, truncated: a line through v = 100 (dialog -100 ... 100).
bool AdjustContrast(Image& image, int amount);
// Red bytes v - red, green bytes v - green, blue bytes v - blue (dialog -255 ... 255 each).
bool SubtractChannels(Image& image, int red, int green, int blue);
