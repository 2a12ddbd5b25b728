#pragma once

namespace app {

struct CommandContext;

// Saves picture `index` of the album as "Save Image" does: over its own file where it may, otherwise
// through "Save Image As..."'s dialog. A failure is told; a success only when `announce`. False when
// the picture was not saved (failed, refused or cancelled).
bool SavePictureAt(CommandContext& c, int index, bool announce);
// "Save Image" of a JPEG whose only changes since it was written are turns, flips and cuts on its
// grid: done to the file's coefficients, after asking (or as the settings say) whether the edge
// pixels a turn cannot keep may go. NotTried when the picture is to be encoded as usual.
enum class LosslessSaving { NotTried, Saved, Failed, Cancelled };
LosslessSaving SaveWithoutLoss(CommandContext& c, int index);
// Saves every picture with unsaved changes in album order, stopping at the first that is not saved.
bool SaveAllEdited(CommandContext& c);

// Before the album is closed or replaced: when pictures hold unsaved changes, asks once whether to save
// them all, let them go, or stay. False when the user stays or a save failed.
bool AskAboutEditedPictures(CommandContext& c);

}  // namespace app
