#pragma once

#include "res/DialogTemplate.h"

// The program's dialog layouts, one file each in this folder.
namespace res {

const DialogTemplate& WelcomeDialogTemplate();       // 131
const DialogTemplate& BrowseFolderDialogTemplate();  // 149
const DialogTemplate& AlbumInfoDialogTemplate();     // 160
const DialogTemplate& PictureInfoDialogTemplate();   // 161
const DialogTemplate& OptionsDialogTemplate();       // 162

}  // namespace res
