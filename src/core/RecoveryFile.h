#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/EditHistory.h"

class Image;

// An edited picture written aside when the program is ended from outside, losslessly: the album and
// the picture file it belongs to, its pixels, and the steps made since its file was last written.
struct RecoveredPicture {
    QString album;    // device path of the album file; empty for an album never saved
    QString picture;  // device path of the picture file
    int width = 0;
    int height = 0;
    QByteArray pixels;  // blue-green-red, width * 3 bytes a row, top row first, no padding
    std::vector<EditHistory::Step> steps;
};

namespace recoveryfile {

// The record's picture as a recovery file's bytes; empty when it holds no picture.
QByteArray Write(const Image& image, const QString& album);
// False for bytes that are not a whole recovery file (they may come from anywhere).
bool Read(const QByteArray& bytes, RecoveredPicture& out);

}  // namespace recoveryfile
