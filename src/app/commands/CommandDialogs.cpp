#include "app/commands/CommandDialogs.h"

#include "app/commands/CommandsToCome.h"

namespace app {

namespace {

// The dialog classes join here as they are built; until then each says it is not available.
class ProgramDialogs : public CommandDialogs {
public:
    bool BrowseFolder(QWidget*, const QString&, bool, FolderChoice&) override { return NotYet(); }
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
