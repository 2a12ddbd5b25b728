#include "core/PixelBuffer.h"

void PixelBuffer::SetPicture(std::unique_ptr<platform::Bitmap> picture) {
    bitmap = std::move(picture);
    bits = bitmap ? bitmap->Bits() : nullptr;
    width = bitmap ? bitmap->Width() : 0;
    height = bitmap ? bitmap->Height() : 0;
    stride = bitmap ? bitmap->Stride() : 0;
}

void PixelBuffer::SetThumbnail(std::shared_ptr<platform::Bitmap> thumbnail) {
    thumbBitmap = std::move(thumbnail);
    thumbBits = thumbBitmap ? thumbBitmap->Bits() : nullptr;
    thumbWidth = thumbBitmap ? thumbBitmap->Width() : 0;
    thumbHeight = thumbBitmap ? thumbBitmap->Height() : 0;
    thumbStride = thumbBitmap ? thumbBitmap->Stride() : 0;
}
