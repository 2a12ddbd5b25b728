#pragma once

#include "app/commands/CommandDialogs.h"

class QWidget;

namespace app {

class CViewerApp;

// "Open Folder...": a folder window, then the chosen folder opened as `orvanel FOLDER` opens it (a new
// album of its pictures, after the save question). Needs no main window. True when a folder opened.
bool OpenFolderAsAlbum(CViewerApp& app, QWidget* owner, CommandDialogs::FolderChoice start = {});

}  // namespace app
