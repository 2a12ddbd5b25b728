#include <QFile>

#include "ProgramIdentity.h"
#include "platform/Logging.h"
#include "platform/shell/DesktopIntegration.h"
#include "res/Strings.h"
#include "settings/FileTypes.h"

namespace filetypes {

const QString kDesktopId = QStringLiteral(ORVANEL_APP_ID);
const QString kAlbumMimeType = QStringLiteral("application/x-ovalbum");
const QStringList kPictureMimeTypes = {QStringLiteral("image/jpeg"), QStringLiteral("image/tiff"),
                                       QStringLiteral("image/gif"), QStringLiteral("image/bmp")};
// The newer formats open where this build has their libraries; the entry names them all, as the
// installed one does.
const QStringList kEntryMimeTypes =
    QStringList{kAlbumMimeType} + kPictureMimeTypes +
    QStringList{QStringLiteral("image/png"),         QStringLiteral("image/webp"),
                QStringLiteral("image/heic"),        QStringLiteral("image/heif"),
                QStringLiteral("image/avif"),        QStringLiteral("image/jxl"),
                QStringLiteral("image/x-adobe-dng"), QStringLiteral("image/x-canon-cr2"),
                QStringLiteral("image/x-canon-cr3"), QStringLiteral("image/x-nikon-nef"),
                QStringLiteral("image/x-sony-arw"),  QStringLiteral("image/x-fuji-raf"),
                QStringLiteral("image/x-panasonic-rw2"), QStringLiteral("image/x-olympus-orf"),
                QStringLiteral("image/x-pentax-pef")};

namespace {

using namespace platform::shell;
using res::Language;

constexpr int kGenericName = 61800;
constexpr int kComment = 61801;
constexpr int kBuildTreeComment = 61802;  // "%1 (started from the build folder %2; ...)"
constexpr int kAlbumTypeName = 61803;

QByteArray IconSvg(const char* resource) {
    QFile file(QString::fromLatin1(resource));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString BuildTreeComment(Language language, const std::string& executable) {
    const QString folder = QString::fromStdString(executable.substr(0, executable.rfind('/')));
    return res::LoadString(kBuildTreeComment, language).arg(res::LoadString(kComment, language), folder);
}

// The entry a start from a build folder writes: the installed one's names, types and categories,
// with this executable and a comment that says where it runs from.
DesktopApp BuildTreeEntry(const std::string& executable) {
    DesktopApp app;
    app.id = kDesktopId;
    app.name = QStringLiteral("Orvanel");
    app.genericName = res::LoadString(kGenericName, Language::English);
    app.comment = BuildTreeComment(Language::English, executable);
    app.translations.push_back({QStringLiteral("fr"), res::LoadString(kGenericName, Language::French),
                                BuildTreeComment(Language::French, executable)});
    app.executable = executable;
    app.mimeTypes = kEntryMimeTypes;
    app.categories = {QStringLiteral("Graphics"), QStringLiteral("Viewer"), QStringLiteral("Photography")};
    app.iconSvg = IconSvg(":/desktop/orvanel.svg");
    return app;
}

// An installed program has its desktop entry, album type and icons from the package; a start from
// a build folder writes its own under $XDG_DATA_HOME. Either way the defaults name the same id.
bool WriteBuildTreeFiles(bool withAlbumType) {
    const std::string executable = RunningExecutable();
    if (executable.empty()) {
        // No /proc (a bare chroot): no entry could start this program, so none is written.
        qCInfo(lcSettings, "the program's own path is unknown; no desktop files are written");
        return false;
    }
    if (IsInstalledProgram(executable, kDesktopId)) return false;
    qCInfo(lcSettings, "started from a build folder: writing the desktop entry %s.desktop for %s",
           qPrintable(kDesktopId), executable.c_str());
    InstallDesktopEntry(BuildTreeEntry(executable));
    if (withAlbumType) {
        MimeTypeDecl album;
        album.type = kAlbumMimeType;
        album.comment = res::LoadString(kAlbumTypeName, Language::English);
        album.globs = {QStringLiteral("*.alb")};
        album.iconSvg = IconSvg(":/desktop/orvanel-album.svg");
        InstallMimePackage(kDesktopId, {album});
    }
    return true;
}

}  // namespace

void MirrorAlbumType() {
    WriteBuildTreeFiles(true);
    SetDefaultApplication(kDesktopId, {kAlbumMimeType});
}

void MirrorPictureTypes() {
    WriteBuildTreeFiles(false);
    SetDefaultApplication(kDesktopId, kPictureMimeTypes);
}

}  // namespace filetypes
