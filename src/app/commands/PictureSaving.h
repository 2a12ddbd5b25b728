#pragma once

namespace app {

struct CommandContext;

// Saves picture `index` of the album as "Save Image" does: over its own file where it may, otherwise
// through "Save Image As..."'s dialog. A failure is told; a success only when `announce`. False when
// the picture was not saved (failed, refused or cancelled).
bool SavePictureAt(CommandContext& c, int index, bool announce);
// Saves every picture with unsaved changes in album order, stopping at the first that is not saved.
bool SaveAllEdited(CommandContext& c);

// Before the album is closed or replaced: when pictures hold unsaved changes, asks once whether to save
// them all, let them go, or stay. False when the user stays or a save failed.
bool AskAboutEditedPictures(CommandContext& c);

}  // namespace app
