// Delete, Move and Copy Files: the selected pictures' files, one message for each file that fails.
#include <algorithm>
#include <vector>

#include "album/OvViewDoc.h"
#include "app/commands/CommandDialogs.h"
#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "app/frame/MainFrame.h"
#include "app/frame/ViewModes.h"
#include "core/Image.h"
#include "platform/LastError.h"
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

void FileError(int textId, const QString& path, const QString& cause = QString()) {
    QString text = res::LoadString(textId) + fs::ShownPath(path);
    if (!cause.isEmpty()) text += QLatin1Char('\n') + cause;  // as a failed save names it
    ui::Ui().MessageBox(text, res::LoadString(res::ids::kError), ui::Buttons::Ok, ui::Icon::Warning);
}

// The rows follow the album: row i is picture i.
AlbumSelection& Rows(COvViewDoc& album) {
    AlbumSelection& rows = album.GetSelectionList();
    if (rows.GetItemCount() != album.GetPictureCount()) rows.SetItemCount(album.GetPictureCount());
    return rows;
}

// What a file command acts on, read before it asks anything: in the picture views the picture shown
// (the selection there is out of sight), in the grid and the organizer the selected pictures.
std::vector<const Image*> PicturesActedOn(CommandContext& c) {
    std::vector<const Image*> pictures;
    if (IsSinglePictureMode(int(c.frame.m_viewMode))) {
        if (const Image* current = c.album.GetCurrentPicture()) pictures.push_back(current);
        return pictures;
    }
    AlbumSelection& rows = Rows(c.album);
    for (int i = 0; i < c.album.GetPictureCount(); ++i)
        if (rows.IsSelected(i)) pictures.push_back(c.album.GetPictures()[size_t(i)].get());
    return pictures;
}

bool Contains(const std::vector<const Image*>& pictures, const Image* picture) {
    return std::find(pictures.begin(), pictures.end(), picture) != pictures.end();
}

// The question names what goes: the file for one, the count for more.
QString DeleteQuestion(const std::vector<const Image*>& pictures) {
    if (pictures.size() == 1) return res::LoadString(kDeleteOneQuestion).arg(pictures.front()->GetName());
    return res::LoadString(kDeleteCountQuestion).arg(pictures.size());
}

// Where a file's file system has no trash for the user, the question says the deletion is for good;
// no file is deleted outright without that question.
bool AllCanGoToTrash(const std::vector<const Image*>& pictures) {
    return std::all_of(pictures.begin(), pictures.end(),
                       [](const Image* picture) { return fs::CanGoToTrash(picture->GetPath()); });
}

// The pictures whose files failed stay in the album and stay selected, so the user sees which they
// are; the others leave the album with their files. Only a picture that left marks the album.
void DeleteFiles(CommandContext& c, int) {
    const std::vector<const Image*> chosen = PicturesActedOn(c);
    const bool permanent = !AllCanGoToTrash(chosen);
    const QString question = permanent ? res::LoadString(res::ids::kDeletePermanentlyQuestion) : DeleteQuestion(chosen);
    if (!chosen.empty() && ui::Ui().MessageBox(question, res::LoadString(kDeleteFilesCaption), ui::Buttons::OkCancel,
                                               ui::Icon::Warning) == ui::Answer::Ok) {
        AlbumSelection& rows = Rows(c.album);
        COvViewDoc::Pictures& pictures = c.album.GetPictures();
        std::vector<const Image*> deleted;
        for (const std::unique_ptr<Image>& picture : pictures)
            if (Contains(chosen, picture.get()) && fs::DeleteToTrash(picture->GetPath(), permanent))
                deleted.push_back(picture.get());
        c.album.PicturesLeaving(deleted);
        COvViewDoc::Pictures kept;
        std::vector<int> failed;  // new indexes of chosen pictures that stay
        for (std::unique_ptr<Image>& picture : pictures) {
            if (Contains(deleted, picture.get())) continue;
            if (Contains(chosen, picture.get())) failed.push_back(int(kept.size()));
            kept.push_back(std::move(picture));
        }
        const bool changed = kept.size() != pictures.size();
        pictures = std::move(kept);
        rows.SetItemCount(0);
        rows.SetItemCount(c.album.GetPictureCount());
        const int last = c.album.GetPictureCount() - 1;
        const int current = c.album.m_current <= last ? c.album.m_current : last;
        c.album.SetCurrent(current, failed.empty());
        for (int row : failed) rows.SetSelected(row, true);
        if (!failed.empty()) rows.EnsureVisible(failed.front());
        if (changed) c.album.SetModifiedFlag(true);
        // The messages come once the album is whole again: the windows may repaint while one is up.
        for (int index : failed) FileError(res::ids::kErrorDeleting, c.album.GetPictures()[size_t(index)]->GetPath());
    }
    c.album.UpdateAllViews();
}

// Move and copy never replace a file in the chosen folder: that file fails with its message. A copy
// leaves the album as it was; a move marks it once a picture's folder changed.
void MoveOrCopyFiles(CommandContext& c, int command) {
    const bool move = command == res::ID_MOVE_FILES;
    const std::vector<const Image*> chosen = PicturesActedOn(c);
    CommandDialogs::FolderChoice choice = StartingFolder(c.album);
    if (Dialogs().BrowseFolder(c.frame.ShownView(), res::LoadString(move ? kMoveFilesCaption : kCopyFilesCaption),
                               false, choice)) {
        const QString folder = fs::IsRoot(choice.path) ? QString() : choice.path;
        for (const std::unique_ptr<Image>& entry : c.album.GetPictures()) {
            if (!Contains(chosen, entry.get())) continue;
            Image& picture = *entry;
            const QString target = fs::JoinPath(folder, picture.GetName());
            const bool done = fs::IsFile(picture.GetPath()) && (move ? fs::MoveFile(picture.GetPath(), target)
                                                            : fs::CopyFile(picture.GetPath(), target, true));
            if (!done) {
                FileError(move ? res::ids::kErrorMoving : res::ids::kErrorCopying, picture.GetPath(),
                          platform::LastErrorText());
            } else if (move) {
                picture.SetLocation(picture.GetName(), folder);
                c.album.SetModifiedFlag(true);
            }
        }
    }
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
