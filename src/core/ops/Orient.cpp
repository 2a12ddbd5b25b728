#include "core/ops/Orient.h"

#include <cstring>
#include <utility>

#include "core/Image.h"
#include "core/ops/Flip.h"
#include "core/ops/Rotate.h"

void OrientPicture(Image& image, int orientation) {
    // The operations mark the record modified, so the flag is saved here and put back at the end.
    const bool modified = image.m_modified;
    switch (orientation) {
        case 2:
            FlipHorizontal(image);
            break;
        case 3:
            Rotate180(image);
            break;
        case 4:
            FlipVertical(image);
            break;
        case 5:
            // For rows AB and CD, the clockwise turn gives CA and DB, and the mirror then gives AC
            // and BD, the transpose. A failed turn skips the mirror, which alone would leave a
            // wrong picture.
            if (RotateClockwise(image)) FlipHorizontal(image);
            break;
        case 6:
            RotateClockwise(image);
            break;
        case 7:
            if (RotateClockwise(image)) FlipVertical(image);
            break;
        case 8:
            RotateCounterClockwise(image);
            break;
        default:
            break;
    }
    image.m_modified = modified;
}

void OrientThumbnail(Image& image, int orientation) {
    PixelBuffer& px = *image.m_pixels;
    if (!px.thumbBitmap || orientation < 2 || orientation > 8) return;
    // The operations work on a record's full picture: a copy of the thumbnail takes that place in a
    // scratch one (a thumbnail may be shared, so it is replaced, never changed).
    auto copy = platform::Bitmap::Create(px.thumbWidth, px.thumbHeight);
    if (!copy) return;
    std::memcpy(copy->Bits(), px.thumbBits, size_t(px.thumbStride) * px.thumbHeight);
    Image scratch;
    scratch.m_pixels->SetPicture(std::move(copy));
    OrientPicture(scratch, orientation);
    px.SetThumbnail(std::move(scratch.m_pixels->bitmap));
    scratch.m_pixels->SetPicture(nullptr);
}
