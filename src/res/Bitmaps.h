#pragma once

#include <QByteArray>
#include <QString>

namespace res {

// The program's bitmaps (24-bit BMP files from src/res/bitmaps, compiled in), by name without
// regard to letter case ("NewAlbumU"); empty when there is none of that name.
QByteArray LoadBitmap(const QString& name);

}  // namespace res
