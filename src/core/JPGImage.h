#pragma once

#include <QByteArray>

#include "core/Image.h"

// A JPEG picture: decoded reduced inside libjpeg, with the author and description carried in two
// APP7 markers of our own.
class JPGImage : public Image {
public:
    const char* ClassName() const override { return "JPGImage"; }
    int Schema() const override { return 3; }
    bool CanSaveInPlace() const override { return !m_reduced; }

    // Longest texts one marker can carry (65533 data bytes at most).
    static constexpr int kMaxDescriptionLength = 32745;
    static constexpr int kMaxAuthorLength = 32750;

    // One saved APP7 marker's data: fills m_description or m_author if it is ours and the field is
    // still empty, so texts from the album or the user are never overwritten by the file's.
    void ReadJpegTexts(const uint8_t* data, unsigned length);
    // The data of one text marker: "BELVARESCO" + tag + text, 16-bit little-endian characters, the
    // text cut to what a marker can carry.
    static QByteArray JpegTextMarker(const QString& tag, const QString& text);

protected:
    bool DecodePicture(int limitWidth, int limitHeight) override;
    bool DecodeThumbnail() override;
    bool EncodePicture() override;
};
