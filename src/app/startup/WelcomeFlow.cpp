#include "app/startup/WelcomeFlow.h"

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandDialogs.h"
#include "app/commands/CommandTexts.h"
#include "app/commands/WalkProgress.h"
#include "app/frame/MainFrame.h"
#include "app/startup/CommandLine.h"
#include "dialogs/WelcomeDlg.h"
#include "platform/fs/DevicePaths.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace {

constexpr int kNoAlbums = 65100;

// "New Album" through the command routing, the document template's own step where nothing took it.
void NewAlbumCommand(CViewerApp& app) {
    if (!app.OnCommand(res::ID_NEW_ALBUM)) app.NewDocument();
}

void ShowFirstPicture(CViewerApp& app) {
    if (COvViewDoc* album = app.Album()) {
        album->SetCurrent(0, true);
        album->UpdateAllViews();
    }
}

}  // namespace

void RunWelcomeFlow(CViewerApp& app) {
    // The chooser is made (its scan starts) and waits hidden under the dialog.
    if (app.HasAlbumChooserWindow()) {
        app.ShowAlbumChooser();
        app.HideAlbumChooser();
    }
    CWelcomeDlg welcome;
    switch (welcome.DoModal()) {
        case CWelcomeDlg::kNewAlbum:
            app.CloseAlbumChooser();
            NewAlbumCommand(app);
            break;
        case CWelcomeDlg::kOpenAlbum:
            if (platform::ui::Ui().CountAlbums() > 0) {
                app.ShowAlbumChooser();
            } else {
                platform::ui::Ui().MessageBox(res::LoadString(kNoAlbums), QString(),
                                              platform::ui::Buttons::Ok, platform::ui::Icon::None);
                app.CloseAlbumChooser();
                NewAlbumCommand(app);
            }
            break;
        case CWelcomeDlg::kBrowseFolder: {
            CommandDialogs::FolderChoice choice;
            const bool chosen = Dialogs().BrowseFolder(nullptr, res::LoadString(kBrowseFolderCaption), true, choice);
            app.CloseAlbumChooser();
            if (!app.NewDocument()) break;
            if (chosen && app.Album()) {
                WalkProgress progress(app.MainFrame());
                app.Album()->AddFolder(platform::fs::IsRoot(choice.path) ? QString() : choice.path, choice.recursive,
                                       &progress);
                ShowFirstPicture(app);
            }
            break;
        }
        case CWelcomeDlg::kDropped: {
            app.CloseAlbumChooser();
            const StartArgument dropped =
                ReadCommandLine(platform::fs::CommandLineFromArgument(welcome.m_droppedPath));
            const bool opened = dropped.path.isEmpty() ? false
                                : dropped.album        ? app.OpenDocument(dropped.path)
                                                       : app.OpenPicturePath(dropped.path, true);
            if (!opened && !app.HasAlbum()) NewAlbumCommand(app);
            break;
        }
        case CWelcomeDlg::kBrowseCards:
            app.CloseAlbumChooser();
            if (!app.NewDocument()) break;
            if (app.Album()) app.Album()->AddStorageCards();
            ShowFirstPicture(app);
            break;
        default:
            break;
    }
    app.m_settings.showWelcome = welcome.m_alwaysShow ? 1 : 0;
}

}  // namespace app
