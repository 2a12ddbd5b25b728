#pragma once

class Image;

// Turns a picture stored with EXIF orientation 1 ... 8 upright with the rotate and flip operations:
// 2 mirror, 3 half turn, 4 top-bottom, 5 transpose, 6 quarter turn clockwise, 7 transverse,
// 8 counter-clockwise. Reading a file is not an edit: the record's modified flag is kept. A turn
// that cannot get its memory leaves the picture as stored.
void OrientPicture(Image& image, int orientation);
void OrientThumbnail(Image& image, int orientation);

// Whether the orientation swaps width and height.
inline bool OrientationTransposes(int orientation) {
    return orientation >= 5 && orientation <= 8;
}
