#pragma once

#include <QByteArray>

#include "core/Image.h"
#include "core/codec/JpegCodec.h"
#include "core/codec/JpegTransform.h"
#include "core/ops/QuarterTurns.h"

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
    // The record's two text markers, and what every text marker of ours starts with.
    QByteArray DescriptionMarker() const;
    QByteArray AuthorMarker() const;
    static QByteArray TextMarkerPrefix() { return JpegTextMarker(QString(), QString()); }

    // How "Save Image" can write the picture without decoding its file again: when the only changes
    // since the file was written are quarter turns, flips and cuts on its MCU grid, they are done to
    // the file's DCT coefficients.
    struct LosslessSave {
        enum class Kind { None, Perfect, NeedsTrim };
        Kind kind = Kind::None;
        TurnAndCut change;  // of the file as stored, its EXIF orientation first
        jpegtransform::Trim trim;
        QuarterTurn orientation;  // what turned the stored picture upright when it was read
        QByteArray file;
    };
    LosslessSave PlanLosslessSave() const;
    // Writes the planned save over the file; with `trim` the edge pixels the turn cannot keep are
    // dropped, from the picture held too (a step labelled `trimLabel`). The EXIF block says
    // orientation 1 and the new size and loses its thumbnail; the profile, the other markers and the
    // record's texts are kept.
    bool SaveLossless(const LosslessSave& plan, bool trim, int trimLabel);
    bool ReadHeader() override;

    bool LoadForView(int maxWidth, int maxHeight, int boxWidth, int boxHeight, PixelBuffer& shown) override;

protected:
    bool DecodePicture(int limitWidth, int limitHeight) override;
    bool DecodeThumbnail(int box) override;
    bool EncodePicture() override;

private:
    // DecodePicture, reduced further for a view of shownWidth x shownHeight pixels when they are set;
    // the job tells the scales used.
    bool DecodeFor(int limitWidth, int limitHeight, int shownWidth, int shownHeight, jpegcodec::DecodeJob& job);
};
