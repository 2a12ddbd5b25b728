#include "settings/FileTypes.h"

#include "platform/Presentation.h"
#include "platform/registry/Registry.h"
#include "platform/ui/UiServices.h"
#include "res/Strings.h"
#include "settings/Settings.h"

using platform::registry::Key;
using platform::registry::Root;

namespace filetypes {

namespace {

const QString kProgramFile = QStringLiteral("Orvanel.exe");
constexpr int kAssociateQuestion = 65206;
constexpr int kDesktopAssociateQuestion = 62645;

// Selects what an entry's key receives: the entry's own typeName, or one of the two texts built
// from installPath at run time.
enum class Text { TypeName, Command, Icon };

struct Entry {
    const char* key;
    Text text;
    // Set for TypeName entries and nullptr for the others, whose switch cases never read it.
    const char* typeName;
};

// Written in this order; each entry stands alone, so one that fails does not stop the rest.
const Entry kPictureEntries[] = {
    {".jpg", Text::TypeName, "jpegimage"},
    {".jpeg", Text::TypeName, "jpegimage"},
    {".tiff", Text::TypeName, "tiffimage"},
    {".tif", Text::TypeName, "tiffimage"},
    {".gif", Text::TypeName, "gifimage"},
    {".bmp", Text::TypeName, "bmpimage"},
    {"jpegimage\\shell\\open\\command", Text::Command, nullptr},
    {"jpegimage\\DefaultIcon", Text::Icon, nullptr},
    {"gifimage\\shell\\open\\command", Text::Command, nullptr},
    {"gifimage\\DefaultIcon", Text::Icon, nullptr},
    {"tiffimage\\shell\\open\\command", Text::Command, nullptr},
    {"tiffimage\\DefaultIcon", Text::Icon, nullptr},
    {"bmpimage\\shell\\open\\command", Text::Command, nullptr},
    {"bmpimage\\DefaultIcon", Text::Icon, nullptr},
};

// Reads "InstallPath" through the settings key, which is created if needed; false when it cannot be.
bool ReadInstallPath(QString& installPath) {
    Key key;
    if (!key.Create(Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath)) return false;
    // A value that cannot be read is no failure: the path is emptied, so the caller's installPath
    // does not keep an older folder.
    if (!key.QueryString(QStringLiteral("InstallPath"), installPath, 1024)) installPath.clear();
    return true;
}

}  // namespace

QString AlbumIconText(const QString& installPath) {
    // The Windows shell reads a negative number after the comma as a resource id and not as a
    // position, so -172 means icon resource 172.
    return installPath + QLatin1Char('\\') + kProgramFile + QLatin1String(",-172");
}

QString PictureIconText(const QString& installPath) {
    return installPath + QLatin1Char('\\') + kProgramFile + QLatin1String(",-173");
}

QString OpenCommandText(const QString& installPath) {
    // Both parts are quoted so that spaces in either path do not split the command line; the shell
    // puts the opened file in place of %1.
    return QLatin1Char('"') + installPath + QLatin1Char('\\') + kProgramFile + QLatin1String("\" \"%1\"");
}

}  // namespace filetypes

void Settings::RegisterAlbumType() {
    if (!filetypes::ReadInstallPath(installPath)) return;
    Key extension;
    if (!extension.Create(Root::HKEY_CLASSES_ROOT, QStringLiteral(".alb"))) return;
    extension.SetString(QString(), QStringLiteral("ovalbum"));
    Key type, icon;
    // The icon key lies below type, so type has to be created first. On this return .alb already
    // names ovalbum, but the command and the mirror are not reached.
    if (!type.Create(Root::HKEY_CLASSES_ROOT, QStringLiteral("ovalbum")) ||
        !icon.Create(type, QStringLiteral("DefaultIcon")))
        return;
    icon.SetString(QString(), filetypes::AlbumIconText(installPath));
    Key command;
    // A command key that cannot be created is passed over, and the mirror still runs.
    if (command.Create(type, QStringLiteral("Shell\\Open\\Command")))
        command.SetString(QString(), filetypes::OpenCommandText(installPath));
    filetypes::MirrorAlbumType();
}

void Settings::AskToAssociatePictures() {
    // A desktop asks in its own words, No the default: taking over the desktop's pictures is the
    // user's choice, never an Enter pressed on the way.
    if (platform::Presentation::Current().Rules().desktopWords) {
        using namespace platform::ui;
        if (Ui().MessageBox(res::LoadString(filetypes::kDesktopAssociateQuestion), QString(), Buttons::NoYes,
                            Icon::Question) == Answer::Yes) {
            RegisterPictureTypes();
            filetypes::MirrorDesktopPictureTypes();
        }
        return;
    }
    AskToAssociatePictures(res::LoadString(filetypes::kAssociateQuestion));
}

void Settings::AskToAssociatePictures(const QString& question) {
    using namespace platform::ui;
    if (Ui().MessageBox(question, QString(), Buttons::OkCancel, Icon::Question) == Answer::Ok)
        RegisterPictureTypes();
}

void Settings::RegisterPictureTypes() {
    if (!filetypes::ReadInstallPath(installPath)) return;
    // The picture types share one command and one icon, so both texts are built once, before the
    // loop.
    const QString command = filetypes::OpenCommandText(installPath);
    const QString icon = filetypes::PictureIconText(installPath);
    for (const filetypes::Entry& e : filetypes::kPictureEntries) {
        Key key;
        if (!key.Create(Root::HKEY_CLASSES_ROOT, QString::fromLatin1(e.key))) continue;
        switch (e.text) {
            case filetypes::Text::TypeName:
                key.SetString(QString(), QString::fromLatin1(e.typeName));
                break;
            case filetypes::Text::Command:
                key.SetString(QString(), command);
                break;
            case filetypes::Text::Icon:
                key.SetString(QString(), icon);
                break;
        }
    }
    filetypes::MirrorPictureTypes();
}
