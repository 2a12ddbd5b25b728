#include "platform/shell/DesktopIntegration.h"
#include "settings/FileTypes.h"

namespace filetypes {

const QString kDesktopId = QStringLiteral("orvanel");
const QString kAlbumMimeType = QStringLiteral("application/x-ovalbum");
const QStringList kPictureMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/tiff"),
                                       QStringLiteral("image/gif"), QStringLiteral("image/bmp")};

namespace {

using namespace platform::shell;

// Icon group 172 of the device program, the program itself on the desktop: a picture in the
// program's own colours.
const char kProgramIcon[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <rect x="3" y="6" width="42" height="36" rx="4" fill="#464664"/>
  <rect x="7" y="10" width="34" height="26" fill="#8cb4dc"/>
  <circle cx="33" cy="17" r="4" fill="#ffd24a"/>
  <path d="M7 36 L19 20 L27 30 L31 25 L41 36 Z" fill="#3c8c46"/>
</svg>
)";

// An album: a stack of pages with a picture and a title line.
const char kAlbumIcon[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
  <rect x="12" y="3" width="30" height="38" rx="2" fill="#c37d03"/>
  <rect x="6" y="7" width="30" height="38" rx="2" fill="#464664"/>
  <rect x="10" y="12" width="22" height="17" fill="#8cb4dc"/>
  <path d="M10 29 L17 20 L22 26 L25 23 L32 29 Z" fill="#3c8c46"/>
  <rect x="10" y="34" width="22" height="3" fill="#ffffff"/>
  <rect x="10" y="39" width="14" height="2" fill="#ffffff"/>
</svg>
)";

DesktopApp Program() {
    DesktopApp app;
    app.id = kDesktopId;
    app.name = QStringLiteral("Orvanel");
    app.genericName = QStringLiteral("Picture Viewer");
    app.comment = QStringLiteral("View pictures, gather them into albums and edit them");
    app.executable = RunningExecutable();
    app.mimeTypes = QStringList{kAlbumMimeType} + kPictureMimeTypes;
    app.categories = {QStringLiteral("Graphics"), QStringLiteral("Viewer"), QStringLiteral("Photography")};
    app.iconSvg = QByteArray(kProgramIcon);
    return app;
}

}  // namespace

void MirrorAlbumType() {
    InstallDesktopEntry(Program());
    MimeTypeDecl album;
    album.type = kAlbumMimeType;
    album.comment = QStringLiteral("Picture Album");
    album.globs = {QStringLiteral("*.alb")};
    album.iconSvg = QByteArray(kAlbumIcon);
    InstallMimePackage(kDesktopId, {album});
    SetDefaultApplication(kDesktopId, {kAlbumMimeType});
}

void MirrorPictureTypes() {
    InstallDesktopEntry(Program());
    SetDefaultApplication(kDesktopId, kPictureMimeTypes);
}

}  // namespace filetypes
