#pragma once

#include <QString>
#include <QStringList>

namespace filetypes {

// The shell texts built from the installation folder (a device path without trailing backslash).
QString AlbumIconText(const QString& installPath);    // installPath\Orvanel.exe,-172
QString PictureIconText(const QString& installPath);  // installPath\Orvanel.exe,-173
QString OpenCommandText(const QString& installPath);  // "installPath\Orvanel.exe" "%1"

// The same associations in the desktop's own form: the user's default applications for the album
// type and, when agreed, the picture types, naming the desktop entry <kDesktopId>.desktop. An
// installed program brings that entry, the album type and the icons with it. Started from a build
// folder, the program writes nothing there unless asked (RegisterFromBuildTree, --register-desktop);
// then it writes its own below $XDG_DATA_HOME, saying so in the entry's comment.
void MirrorAlbumType();
void MirrorPictureTypes();
// The same for every type the desktop's first-run question names.
void MirrorDesktopPictureTypes();
void RegisterFromBuildTree(bool asked);
// For an installed program: removes the user's entry of the same id that starts a program of this
// name which is not installed (a build folder's, perhaps gone), so the package's entry shows again.
// True when it did.
bool ReplaceBuildTreeEntry();

// The desktop's media types for the shell's type names "ovalbum" and "jpegimage", "tiffimage",
// "gifimage", "bmpimage"; the program's desktop entry is <kDesktopId>.desktop (the reverse-DNS
// application id) and lists kEntryMimeTypes, the installed entry as much as a build folder's.
extern const QString kAlbumMimeType;
extern const QStringList kPictureMimeTypes;
extern const QStringList kDesktopPictureMimeTypes;
extern const QStringList kEntryMimeTypes;
extern const QString kDesktopId;

}  // namespace filetypes
