// The commands the desktop's menus add: open a folder or a picture as an album, select every picture,
// the status line, and the Help menu.
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandDialogs.h"
#include "app/commands/CommandTable.h"
#include "app/commands/FolderAsAlbum.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "core/colour/ColourTransform.h"
#include "dialogs/HelpLink.h"
#include "platform/fs/DevicePaths.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;

namespace {

const QString kKeysAnchor = QStringLiteral("Mouse_and_Keys");

// As `orvanel FOLDER` does: a new album of the folder's pictures, after the save question.
void OpenFolder(CommandContext& c, int) {
    OpenFolderAsAlbum(c.app, c.frame.ShownView(), StartingFolder(c.album));
}

// As `orvanel PICTURE` does: a new album of the picture's folder, that picture current.
void OpenPicture(CommandContext& c, int) {
    ui::FileDialogOptions options;
    options.filter = res::LoadString(res::ids::kAddPictureFilter);
    options.initialName = QStringLiteral("*.jpg;*.jpeg");
    options.mustExist = true;
    QString path;
    int filterIndex = 1;
    if (!ui::Ui().OpenFileDialog(options, path, filterIndex)) return;
    c.app.OpenPicturePath(path, true);
}

void SelectAll(CommandContext& c, int) {
    AlbumSelection& selection = c.album.GetSelectionList();
    const int count = c.album.GetPictureCount();
    if (selection.GetItemCount() != count) selection.SetItemCount(count);
    for (int i = 0; i < count; ++i) selection.SetSelected(i, true);
    c.album.UpdateAllViews();
}

void StatusBar(CommandContext& c, int) {
    c.frame.ToggleStatusLine();
}

// Embedded colour profiles applied for the screen, or every picture shown as its numbers are. The
// views' copies follow at once; thumbnails made before keep their colours until they are made again.
void ColourManagement(CommandContext& c, int) {
    const bool on = !colour::Enabled();
    colour::SetEnabled(on);
    c.app.m_settings.colourManagement = on ? 1 : 0;
    c.app.m_settings.SaveSettings();
    c.frame.Actions().SetChecked(res::ID_COLOUR_MANAGEMENT, on);
    c.album.UpdateAllViews();
}

void Help(CommandContext& c, int command) {
    if (command == res::ID_KEYBOARD_SHORTCUTS)
        dialogs::LaunchHelp(kKeysAnchor);
    else
        c.frame.OnHelp();
}

const CommandEntry kDesktopCommands[] = {
    {res::ID_OPEN_FOLDER, OpenFolder},
    {res::ID_OPEN_PICTURE, OpenPicture},
    {res::ID_SELECT_ALL, SelectAll},
    {res::ID_HELP_CONTENTS, Help},
    {res::ID_KEYBOARD_SHORTCUTS, Help},
    {res::ID_VIEW_STATUS_BAR, StatusBar},
    {res::ID_COLOUR_MANAGEMENT, ColourManagement},
};

}  // namespace

void RegisterDesktopCommands(CommandTable& table) {
    table.Register(kDesktopCommands);
}

}  // namespace app
