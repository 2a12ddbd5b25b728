#pragma once

#include "res/CommandIds.h"

namespace app {

// View modes are the numbers of their View menu commands.
inline bool IsViewModeCommand(int command) {
    return command == res::ID_VIEW_FILM_STRIP || command == res::ID_VIEW_MINI_STRIP ||
           command == res::ID_VIEW_THUMBNAILS || command == res::ID_VIEW_ORGANIZER ||
           command == res::ID_VIEW_EDIT;
}

// Film strip, mini strip and edit mode show one picture; thumbnails and organizer show the list.
inline bool IsSinglePictureMode(int mode) {
    return mode == res::ID_VIEW_FILM_STRIP || mode == res::ID_VIEW_MINI_STRIP || mode == res::ID_VIEW_EDIT;
}

inline bool IsStripMode(int mode) {
    return mode == res::ID_VIEW_FILM_STRIP || mode == res::ID_VIEW_MINI_STRIP;
}

// Which of the three mode toolbars belongs to a mode.
enum class ModeToolbar { Strip, Edit, Organizer };
inline ModeToolbar ToolbarOfMode(int mode) {
    if (mode == res::ID_VIEW_EDIT) return ModeToolbar::Edit;
    if (mode == res::ID_VIEW_THUMBNAILS || mode == res::ID_VIEW_ORGANIZER) return ModeToolbar::Organizer;
    return ModeToolbar::Strip;
}

// Child ids: the shown view carries the main pane id, the hidden ones their own.
constexpr int kMainPaneId = 0xE900;
inline int HiddenChildIdOfMode(int mode) {
    switch (mode) {
        case res::ID_VIEW_MINI_STRIP:
            return 0xE901;
        case res::ID_VIEW_THUMBNAILS:
            return 0xE902;
        case res::ID_VIEW_EDIT:
            return 0xE903;
        case res::ID_VIEW_ORGANIZER:
            return 0xE904;
        default:
            return kMainPaneId;  // the film strip is the first pane
    }
}

}  // namespace app
