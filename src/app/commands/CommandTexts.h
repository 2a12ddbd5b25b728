#pragma once

#include <QString>

#include "platform/ui/UiServices.h"

namespace app {

// The numbered texts of the commands' messages.
constexpr int kDeleteFilesCaption = 65101;   // "Delete Files"
constexpr int kDeleteOneQuestion = 62150;    // "Move \"%1\" to the trash?"
constexpr int kDeleteCountQuestion = 62151;  // "Move %1 files to the trash?"
constexpr int kMoveFilesCaption = 65103;     // "Move Selected Files To:"
constexpr int kCopyFilesCaption = 65104;     // "Copy Selected Files To:"
constexpr int kBrowseFolderCaption = 65105;  // "Browse Folder"
constexpr int kPictureSaved = 65204;         // "Picture Saved."
constexpr int kCouldNotSave = 65205;         // "Could not save picture!"
constexpr int kAlbumSaved = 62632;           // "Album Saved."
constexpr int kPicturesSaved = 62700;        // "%1 Pictures Saved."

// A message box with one OK button and the program's name as caption.
void Inform(int textId, platform::ui::Icon icon);
void Inform(const QString& text, platform::ui::Icon icon);

class CMainFrame;
// A notice that needs no answer ("Picture Saved."): a status message where the window has a status
// line, else an information box.
void Notify(CMainFrame& frame, int textId);

}  // namespace app
