#include "app/commands/CommandDialogs.h"

#include "app/commands/CommandsToCome.h"
#include "dialogs/BrowseFolderDlg.h"

namespace app {

namespace {

constexpr int kOk = 1;

// The dialog classes join here as they are built; until then each says it is not available.
class ProgramDialogs : public CommandDialogs {
public:
    bool BrowseFolder(QWidget* owner, const QString& caption, bool showRecursive, FolderChoice& choice) override {
        CBrowseFolderDlg dialog(owner);
        dialog.SetCaption(caption, showRecursive);
        if (dialog.DoModal() != kOk) return false;
        choice.path = dialog.m_path;
        choice.recursive = dialog.m_recursive;
        return true;
    }
    bool EditAlbumInfo(AlbumInfo&) override { return NotYet(); }
    bool EditPictureInfo(Image&, QString&, QString&) override { return NotYet(); }
    bool EditOptions(Settings&) override { return NotYet(); }

private:
    static bool NotYet() {
        SayNotAvailableYet();
        return false;
    }
};

CommandDialogs* g_dialogs = nullptr;

}  // namespace

CommandDialogs& Dialogs() {
    static ProgramDialogs program;
    return g_dialogs ? *g_dialogs : program;
}

void SetCommandDialogs(CommandDialogs* dialogs) {
    g_dialogs = dialogs;
}

}  // namespace app
