#pragma once

#include <QByteArray>
#include <vector>

#include "core/ops/QuarterTurns.h"

// Turns, flips and cuts a JPEG by moving its DCT coefficients (TurboJPEG's lossless transform), so
// the picture loses nothing however often it is turned.
namespace jpegtransform {

struct Header {
    int width = 0, height = 0;  // as stored, before any EXIF orientation
    int mcuWidth = 8, mcuHeight = 8;
};

// False when `jpeg` is no JPEG the transform can read.
bool ReadHeader(const QByteArray& jpeg, Header& header);

// Pixels of the stored picture's right and bottom edges that a turn must drop because they do not
// fill a whole MCU; both 0 when the turn is perfect.
struct Trim {
    int right = 0, bottom = 0;
    bool Needed() const { return right > 0 || bottom > 0; }
};
Trim TrimFor(const QuarterTurn& turn, const Header& header);

// Whether the cut's left and top edges fall on the turned picture's MCU grid.
bool CutOnGrid(const TurnAndCut& change, const Header& header);

enum class Result { Done, NeedsTrim, NotPossible };

// The stored picture turned and cut as `change` says (`change` sized as stored). Without `trim` a turn
// that would have to drop edge pixels gives NeedsTrim; with it they are dropped. A cut off the MCU
// grid, a cut together with a trim, or data the library refuses give NotPossible. The markers are
// copied as they are.
Result Transform(const QByteArray& jpeg, const TurnAndCut& change, bool trim, QByteArray& out);

// `jpeg` with its EXIF block (APP1 "Exif") replaced by `exif` (dropped when empty) and the APP7
// markers whose data starts with `app7Prefix` replaced by `app7`, placed before the first table.
// Empty when the file's markers cannot be read.
QByteArray ReplaceMarkers(const QByteArray& jpeg, const QByteArray& exif, const QByteArray& app7Prefix,
                          const std::vector<QByteArray>& app7);

}  // namespace jpegtransform
