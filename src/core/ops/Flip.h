#pragma once

class Image;

// Mirror the full picture in place (left-right, top-bottom). Fail and change nothing when no picture
// is held; on success the record is marked modified.
bool FlipHorizontal(Image& image);
bool FlipVertical(Image& image);
