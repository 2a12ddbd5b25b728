// Undo and Redo: one edit step of the current picture, taken back or done again.
#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "core/EditHistory.h"
#include "core/Image.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"

namespace app {

namespace {

void UndoOrRedo(CommandContext& c, int command) {
    Image* picture = c.album.GetCurrentPicture();
    if (!picture || !picture->m_loaded || !picture->m_history) return;
    platform::ui::WaitCursor wait;
    const bool done = command == res::ID_EDIT_UNDO ? picture->m_history->Undo(*picture)
                                                   : picture->m_history->Redo(*picture);
    if (!done) return;
    // A crop or a resize taken back changes the size the picture is fitted at.
    c.album.UpdateZoom();
    c.album.UpdateAllViews();
}

const CommandEntry kUndoCommands[] = {
    {res::ID_EDIT_UNDO, UndoOrRedo},
    {res::ID_EDIT_REDO, UndoOrRedo},
};

}  // namespace

void RegisterUndoCommands(CommandTable& table) {
    table.Register(kUndoCommands);
}

}  // namespace app
