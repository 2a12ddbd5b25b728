#pragma once

#include <cstdint>

#include "core/Image.h"

struct tiff;

// A TIFF picture, read through libtiff's RGBA interface and reduced by 1, 2, 4 or 8 with box
// averaging while it is read; written as one 8-bit RGB strip.
class TIFImage : public Image {
public:
    const char* ClassName() const override { return "TIFImage"; }
    int Schema() const override { return 3; }
    // Not for a file of several pages: the writer keeps only the one shown.
    bool CanSaveInPlace() const override;

protected:
    bool DecodePicture(int limitWidth, int limitHeight) override;
    bool DecodeThumbnail(int box) override;
    bool EncodePicture() override;

    // Reads the open w × h file in m_tiff, reduced by `factor`, into a blue-green-red buffer of
    // destWidth × destHeight (w / factor × h / factor). False when libtiff cannot read a block or
    // a working buffer cannot be had.
    bool ReadTiffReduced(uint32_t w, uint32_t h, uint32_t factor, uint8_t* bits, uint32_t destWidth,
                         uint32_t destHeight, size_t stride);

    // Open only while a decode runs.
    struct tiff* m_tiff = nullptr;
    uint32_t m_rowsPerBlock = 0;
    // Set by libtiff's error handler for m_tiff: any error ends the decode.
    bool m_tiffError = false;

private:
    // Opens the file and reads it reduced into a new bitmap: the full picture within the limits, or
    // the thumbnail's first step.
    // `meta` gets the file's profile, resolution and the orientation still to apply.
    std::unique_ptr<platform::Bitmap> Decode(bool thumbnail, uint32_t limitWidth, uint32_t limitHeight,
                                             uint32_t& sourceWidth, uint32_t& sourceHeight,
                                             PictureMetadata& meta);
};
