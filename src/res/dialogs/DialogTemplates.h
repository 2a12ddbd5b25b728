#pragma once

#include "res/DialogTemplate.h"

// The program's dialog layouts, one file each in this folder.
namespace res {

const DialogTemplate& WelcomeDialogTemplate();       // 131
const DialogTemplate& BrowseFolderDialogTemplate();  // 149
const DialogTemplate& AlbumInfoDialogTemplate();     // 160
const DialogTemplate& PictureInfoDialogTemplate();   // 161
// The same with the camera's data under the file's (labels 1090 ..., values 1100 ..., the position 1105
// a link), the buttons below them.
const DialogTemplate& PictureInfoWithCameraTemplate();
inline constexpr int kCameraRows = 6;
inline constexpr int kFirstCameraLabel = 1090;
inline constexpr int kFirstCameraValue = 1100;
inline constexpr int kCameraPosition = 1105;
const DialogTemplate& OptionsDialogTemplate();       // 162

}  // namespace res
