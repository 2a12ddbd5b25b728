#include "app/commands/FolderAsAlbum.h"

#include "app/ViewerApp.h"
#include "res/Strings.h"

namespace app {

namespace {
constexpr int kOpenFolderCaption = 62613;  // "Open Folder..."
}

bool OpenFolderAsAlbum(CViewerApp& app, QWidget* owner, CommandDialogs::FolderChoice start) {
    QString caption = res::LoadString(kOpenFolderCaption);
    caption.remove(QStringLiteral("..."));
    if (!Dialogs().BrowseFolder(owner, caption, false, start)) return false;
    return app.OpenPicturePath(start.path, true);
}

}  // namespace app
