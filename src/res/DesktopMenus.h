#pragma once

#include <vector>

#include "res/Menus.h"

namespace res {

// The desktop presentation's menu bar: File, Edit, View, Image, Help, every command under its own number.
const MenuItems& DesktopMenuBar();

// The text of a command's item in the desktop's menus, else the device's (CommandTextId).
int DesktopCommandTextId(int command);

// A command's key in Qt's portable text form ("Ctrl+Shift+S").
struct KeyBinding {
    int command;
    const char* keys;
};

// The desktop's shortcuts, shown in its menus.
const std::vector<KeyBinding>& DesktopShortcuts();

}  // namespace res
