#pragma once

class Image;

// Stretches the full picture to newWidth x newHeight with the platform's nearest-pixel stretch; a
// requested side of 0 becomes 1. When the new picture cannot be made the system's error text is shown
// under "Error" and nothing changes. Fails at once when no picture is held.
bool ResizeFastLinear(Image& image, int newWidth, int newHeight);
