#include "app/commands/CommandDialogs.h"

#include "album/OvViewDoc.h"
#include "core/Image.h"

#include "dialogs/AlbumInfoDlg.h"
#include "dialogs/BrowseFolderDlg.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/PictureInfoDlg.h"
#include "platform/Presentation.h"
#include "platform/ui/UiServices.h"
#include "res/Strings.h"

namespace app {

namespace {

constexpr int kOk = 1;
constexpr int kRecursiveText = 61458;  // "Recursive"

// The program's dialog classes.
class ProgramDialogs : public CommandDialogs {
public:
    bool BrowseFolder(QWidget* owner, const QString& caption, bool showRecursive, FolderChoice& choice) override {
        // Where folders read as host paths they are chosen in a folder window of the host's.
        if (platform::Presentation::Current().Rules().hostPaths) {
            platform::ui::FolderDialogOptions options;
            options.caption = caption;
            options.initialFolder = choice.path;
            options.showRecursive = showRecursive;
            options.recursiveText = res::LoadString(kRecursiveText);
            return platform::ui::Ui().ChooseFolder(options, choice.path, choice.recursive);
        }
        CBrowseFolderDlg dialog(owner);
        dialog.SetCaption(caption, showRecursive);
        if (dialog.DoModal() != kOk) return false;
        choice.path = dialog.m_path;
        choice.recursive = dialog.m_recursive;
        return true;
    }
    // The information dialogs have no owner, as on the device.
    bool EditAlbumInfo(AlbumInfo& info) override {
        CAlbumInfoDlg dialog;
        dialog.m_title = info.title;
        dialog.m_author = info.author;
        dialog.m_description = info.description;
        dialog.m_pictureCount = info.pictureCount;
        dialog.m_created = info.created;
        dialog.m_modified = info.modified;
        if (dialog.DoModal() != kOk) return false;
        info.title = dialog.m_title;
        info.author = dialog.m_author;
        info.description = dialog.m_description;
        return true;
    }
    bool EditPictureInfo(Image& picture, QString& author, QString& description) override {
        CPictureInfoDlg dialog;
        dialog.m_picture = &picture;
        if (dialog.DoModal() != kOk) return false;
        author = dialog.m_author;
        description = dialog.m_description;
        return true;
    }
    bool EditOptions(Settings& settings) override {
        COptionsDlg dialog;
        dialog.FillFrom(settings);
        if (dialog.DoModal() != kOk) return false;
        dialog.ApplyTo(settings);
        return true;
    }
};

// Not owned: whoever sets it keeps the object alive until it is replaced or reset to null.
CommandDialogs* g_dialogs = nullptr;

}  // namespace

CommandDialogs::FolderChoice StartingFolder(const COvViewDoc& album) {
    CommandDialogs::FolderChoice choice;
    if (const Image* current = album.GetCurrentPicture()) choice.path = current->GetFolder();
    return choice;
}

CommandDialogs& Dialogs() {
    static ProgramDialogs program;
    return g_dialogs ? *g_dialogs : program;
}

void SetCommandDialogs(CommandDialogs* dialogs) {
    g_dialogs = dialogs;
}

}  // namespace app
