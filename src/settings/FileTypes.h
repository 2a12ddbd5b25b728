#pragma once

#include <QString>
#include <QStringList>

namespace filetypes {

// The shell texts built from the installation folder (a device path without trailing backslash).
QString AlbumIconText(const QString& installPath);    // installPath\Orvanel.exe,-172
QString PictureIconText(const QString& installPath);  // installPath\Orvanel.exe,-173
QString OpenCommandText(const QString& installPath);  // "installPath\Orvanel.exe" "%1"

// The same associations in the desktop's own form: a desktop entry for the program, the album type
// declared for "*.alb", and, for the picture types, the user's default applications.
void MirrorAlbumType();
void MirrorPictureTypes();

// The desktop's media types for the shell's type names "ovalbum" and "jpegimage", "tiffimage",
// "gifimage", "bmpimage"; the program's desktop entry is <kDesktopId>.desktop.
extern const QString kAlbumMimeType;
extern const QStringList kPictureMimeTypes;
extern const QString kDesktopId;

}  // namespace filetypes
