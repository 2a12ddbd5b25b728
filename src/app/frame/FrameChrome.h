#pragma once

#include <QString>
#include <vector>

#include "res/Menus.h"

namespace app {

// A command's key, in Qt's portable text form.
struct Shortcut {
    int command;
    QString keys;
};

// What the main window shows around its views: one parameter set per presentation, asked by the
// frame where the two differ.
struct FrameChrome {
    bool menuBarOnTop;      // a menu bar over the views; else the device's command bar under them
    bool toolbarAbovePane;  // the mode tool bar under the menu bar; else over the command bar
    bool statusLine;        // a status line at the bottom
    bool arrowsOnToolbar;   // the command bar's two arrows become tool-bar buttons
    int toolbarIconSide;    // logical pixels; 0 keeps the tool bar resource's own picture size
    int toolbarHeight;
    bool hidesToolbarsBetweenAlbums;     // the bars go while an album is replaced (its questions up)
    const res::MenuItems& (*menuBar)();  // the drop-downs of the bar
    std::vector<Shortcut> (*shortcuts)();
    // Full screen shows only the picture, on black (FullScreenChrome); else it keeps the bars.
    bool fullScreenPictureOnly = false;
};

// The chrome of the presentation in use.
const FrameChrome& CurrentFrameChrome();

}  // namespace app
