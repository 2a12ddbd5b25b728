// Delete, Move and Copy Files: the selected pictures' files, one message for each file that fails.
#include <vector>

#include "album/OvViewDoc.h"
#include "app/commands/CommandDialogs.h"
#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Trash.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;
namespace fs = platform::fs;

namespace {

void FileError(int textId, const QString& path) {
    ui::Ui().MessageBox(res::LoadString(textId) + path, res::LoadString(res::ids::kError), ui::Buttons::Ok,
                        ui::Icon::Warning);
}

// The rows follow the album: row i is picture i.
AlbumSelection& Rows(COvViewDoc& album) {
    AlbumSelection& rows = album.GetSelectionList();
    if (rows.GetItemCount() != album.GetPictureCount()) rows.SetItemCount(album.GetPictureCount());
    return rows;
}

// The pictures whose files failed stay in the album and stay selected, so the user sees which they
// are; the others leave the album with their files.
void DeleteFiles(CommandContext& c, int) {
    const ui::Answer answer =
        ui::Ui().MessageBox(res::LoadString(kDeleteQuestion), res::LoadString(kDeleteFilesCaption),
                            ui::Buttons::OkCancel, ui::Icon::Warning);
    if (answer == ui::Answer::Ok) {
        AlbumSelection& rows = Rows(c.album);
        COvViewDoc::Pictures& pictures = c.album.GetPictures();
        const int n = rows.GetItemCount();
        COvViewDoc::Pictures kept;
        std::vector<int> failed;  // new indexes of selected pictures that stay
        for (int j = 0; j < n; ++j) {
            std::unique_ptr<Image>& picture = pictures[size_t(j)];
            if (rows.IsSelected(j)) {
                if (fs::DeleteToTrash(picture->GetPath())) continue;
                failed.push_back(int(kept.size()));
            }
            kept.push_back(std::move(picture));
        }
        pictures = std::move(kept);
        rows.SetItemCount(0);
        rows.SetItemCount(c.album.GetPictureCount());
        const int last = c.album.GetPictureCount() - 1;
        const int current = c.album.m_current <= last ? c.album.m_current : last;
        c.album.SetCurrent(current, failed.empty());
        for (int row : failed) rows.SetSelected(row, true);
        if (!failed.empty()) rows.EnsureVisible(failed.front());
        // The messages come once the album is whole again: the windows may repaint while one is up.
        for (int index : failed) FileError(res::ids::kErrorDeleting, c.album.GetPictures()[size_t(index)]->GetPath());
    }
    c.album.SetModifiedFlag(true);
    c.album.UpdateAllViews();
}

// Move and copy never replace a file in the chosen folder: that file fails with its message.
void MoveOrCopyFiles(CommandContext& c, int command) {
    const bool move = command == res::ID_MOVE_FILES;
    CommandDialogs::FolderChoice choice;
    if (Dialogs().BrowseFolder(c.frame.ShownView(), res::LoadString(move ? kMoveFilesCaption : kCopyFilesCaption),
                               false, choice)) {
        const QString folder = fs::IsRoot(choice.path) ? QString() : choice.path;
        AlbumSelection& rows = Rows(c.album);
        for (int i = 0; i < c.album.GetPictureCount(); ++i) {
            if (!rows.IsSelected(i)) continue;
            Image& picture = *c.album.GetPictures()[size_t(i)];
            const QString target = fs::JoinPath(folder, picture.GetName());
            const bool done = fs::IsFile(picture.GetPath()) && (move ? fs::MoveFile(picture.GetPath(), target)
                                                            : fs::CopyFile(picture.GetPath(), target, true));
            if (!done)
                FileError(move ? res::ids::kErrorMoving : res::ids::kErrorCopying, picture.GetPath());
            else if (move)
                picture.SetLocation(picture.GetName(), folder);
        }
    }
    c.album.SetModifiedFlag(true);
    c.album.UpdateAllViews();
}

const CommandEntry kFileCommands[] = {
    {res::ID_DELETE_FILES, DeleteFiles},
    {res::ID_MOVE_FILES, MoveOrCopyFiles},
    {res::ID_COPY_FILES, MoveOrCopyFiles},
};

}  // namespace

void RegisterFileCommands(CommandTable& table) {
    table.Register(kFileCommands);
}

}  // namespace app
