#pragma once

class Image;

// Keeps columns left ... right - 1 and rows top ... bottom - 1 of the full picture. The rectangle is
// first clamped to the picture; an empty result fails and changes nothing, as does a record whose
// picture is not loaded or a new picture that cannot be made.
bool Crop(Image& image, int left, int top, int right, int bottom);
