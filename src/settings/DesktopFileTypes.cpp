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
// What the desktop's first-run question names: the device's four, PNG and WebP, and the newer formats
// (they open where this build has their libraries; the entry names them all, as the installed one does).
const QStringList kDesktopPictureMimeTypes =
    kPictureMimeTypes +
    QStringList{QStringLiteral("image/png"),         QStringLiteral("image/webp"),
                QStringLiteral("image/heic"),        QStringLiteral("image/heif"),
                QStringLiteral("image/avif"),        QStringLiteral("image/jxl"),
                QStringLiteral("image/x-adobe-dng"), QStringLiteral("image/x-canon-cr2"),
                QStringLiteral("image/x-canon-cr3"), QStringLiteral("image/x-nikon-nef"),
                QStringLiteral("image/x-sony-arw"),  QStringLiteral("image/x-fuji-raf"),
                QStringLiteral("image/x-panasonic-rw2"), QStringLiteral("image/x-olympus-orf"),
                QStringLiteral("image/x-pentax-pef")};
const QStringList kEntryMimeTypes = QStringList{kAlbumMimeType} + kDesktopPictureMimeTypes;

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

bool g_registerFromBuildTree = false;

// Where the running program comes from, as far as the desktop's files go.
enum class Origin { Unknown, Installed, BuildTree };

Origin RunningFrom(std::string& executable) {
    executable = RunningExecutable();
    if (executable.empty()) return Origin::Unknown;
    return IsInstalledProgram(executable, kDesktopId) ? Origin::Installed : Origin::BuildTree;
}

// An installed program has its desktop entry, album type and icons from the package and records
// only the defaults. A start from a build folder leaves the user's desktop alone unless asked
// (--register-desktop): its entry would outlive the folder and take over the installed program's.
void Mirror(bool withAlbumType, const QStringList& defaults) {
    std::string executable;
    switch (RunningFrom(executable)) {
        case Origin::Unknown:
            // No /proc (a bare chroot): no entry could start this program, so none is written.
            qCInfo(lcSettings, "the program's own path is unknown; no desktop files are written");
            break;
        case Origin::Installed:
            break;
        case Origin::BuildTree: {
            if (!g_registerFromBuildTree) {
                static bool told = false;
                if (!told)
                    qCInfo(lcSettings,
                           "started from a build folder (%s): the desktop's entries and default applications "
                           "are left alone; --register-desktop writes them",
                           executable.c_str());
                told = true;
                return;
            }
            qCInfo(lcSettings, "started from a build folder: writing the desktop entry %s.desktop for %s",
                   qPrintable(kDesktopId), executable.c_str());
            InstallDesktopEntry(BuildTreeEntry(executable));
            if (!withAlbumType) break;
            MimeTypeDecl album;
            album.type = kAlbumMimeType;
            album.comment = res::LoadString(kAlbumTypeName, Language::English);
            album.globs = {QStringLiteral("*.alb")};
            album.iconSvg = IconSvg(":/desktop/orvanel-album.svg");
            InstallMimePackage(kDesktopId, {album});
            break;
        }
    }
    SetDefaultApplication(kDesktopId, defaults);
}

}  // namespace

void RegisterFromBuildTree(bool asked) {
    g_registerFromBuildTree = asked;
}

void MirrorAlbumType() {
    Mirror(true, {kAlbumMimeType});
}

void MirrorPictureTypes() {
    Mirror(false, kPictureMimeTypes);
}

void MirrorDesktopPictureTypes() {
    Mirror(false, kDesktopPictureMimeTypes);
}

bool ReplaceBuildTreeEntry() {
    std::string executable;
    if (RunningFrom(executable) != Origin::Installed) return false;
    // An entry of the user's that starts a program of this name which is not installed: a build
    // folder's, maybe deleted since. It hides the package's entry, so it goes.
    const std::string program = UserEntryProgram(kDesktopId);
    const auto name = [](const std::string& path) { return path.substr(path.rfind('/') + 1); };
    if (program.empty() || name(program) != name(executable) || IsInstalledProgram(program, kDesktopId))
        return false;
    if (!RemoveUserDesktopFiles(kDesktopId, {kAlbumMimeType})) {
        qCWarning(lcSettings, "cannot remove the desktop entry %s.desktop that starts %s",
                  qPrintable(kDesktopId), program.c_str());
        return false;
    }
    qCInfo(lcSettings, "the desktop entry %s.desktop that started %s gives way to the installed program's",
           qPrintable(kDesktopId), program.c_str());
    return true;
}

}  // namespace filetypes
