#pragma once

class Image;

// Turn the full picture of a record. The quarter turns build a new H x W picture; the half turn swaps
// pixels in place. Each fails and changes nothing when no picture is held (or, for the quarter turns,
// when the new picture cannot be made); on success the record is marked modified.
bool RotateClockwise(Image& image);
bool RotateCounterClockwise(Image& image);
bool Rotate180(Image& image);
