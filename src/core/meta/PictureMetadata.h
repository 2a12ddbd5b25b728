#pragma once

#include <QByteArray>
#include <cstdint>

// What a saved picture carries over from the file it was read from, besides its pixels.
struct PictureMetadata {
    QByteArray exif;  // a JPEG APP1 marker's data, "Exif\0\0" first; empty when none
    QByteArray icc;   // the whole ICC profile; empty when none
    QByteArray xmp;   // the XMP packet (UTF-8 XML); empty when none
    // The stored orientation (1 ... 8) that was applied to the pixels after decoding; 1 when none.
    int orientation = 1;
    // Pixels per unit; unit 1 is the inch, 2 the centimetre, 0 no unit (an aspect ratio only). Small
    // and in this order so the whole fits 64 bytes: every picture of an album holds one.
    float xResolution = 0;
    float yResolution = 0;
    int16_t resolutionUnit = 0;
    bool hasResolution = false;
    // A JPEG source's quality as estimated from its tables (0 unknown or another format) and its
    // luminance sampling as 16 * horizontal + vertical factor (0x22 is 4:2:0, 0x11 4:4:4; 0 unknown):
    // saving over the file keeps at least these.
    uint8_t jpegQuality = 0;
    uint8_t jpegSampling = 0;
    // The pixels were turned or flipped since they were read: a turn by 180° or a flip keeps the
    // shape, and the embedded EXIF thumbnail would show the old picture.
    bool turned = false;
    // A RAW file's sensor size, its preview being what is held; 0 for every other picture.
    uint16_t sensorWidth = 0;
    uint16_t sensorHeight = 0;
    // An animation's frames (1 for a still picture) and the one held now.
    uint16_t frameCount = 1;
    uint16_t frame = 0;

    // The picture's size as decoded (after the orientation); 0 when unknown.
    int heldWidth = 0;
    int heldHeight = 0;

    // The APP1 data a save of a width × height picture writes: unchanged, or upright (orientation 1,
    // no embedded thumbnail) once the orientation was applied or the picture was turned, flipped or
    // cut since, which would leave that thumbnail showing something else. Its size tags say width x
    // height.
    QByteArray ExifToSave(int width, int height) const;
    // The XMP packet a save of a width × height picture writes: its orientation 1 and its size fields
    // the picture's, where it has them (xmp::ForSave).
    QByteArray XmpToSave(int width, int height) const;
};
