#pragma once

#include <cstddef>
#include <vector>

#include "platform/ui/UiServices.h"

namespace res {

// Item flags, combined with |.
enum MenuFlag : unsigned {
    kSeparator = 1u << 0,
    kPopup = 1u << 1,    // a sub-menu: `children` holds its items, `command` is 0
    kChecked = 1u << 2,  // checked when the menu is loaded
    kGrayed = 1u << 3,
    kCheckable = 1u << 4,  // the program sets and clears its check mark
    kRadio = 1u << 5,      // one of a group of which exactly one carries the mark
};

struct MenuItem;

// A read-only run of menu items (the tables are static).
struct MenuItems {
    const MenuItem* items = nullptr;
    size_t count = 0;
    const MenuItem* begin() const { return items; }
    const MenuItem* end() const;
    size_t size() const { return count; }
    const MenuItem& operator[](size_t i) const;
};

struct MenuItem {
    int command = 0;  // 0 for separators and sub-menus
    int textId = 0;   // string number of the text; 0 for separators
    unsigned flags = 0;
    MenuItems children;

    bool IsSeparator() const { return flags & kSeparator; }
    bool IsPopup() const { return flags & kPopup; }
};

inline const MenuItem* MenuItems::end() const {
    return items + count;
}
inline const MenuItem& MenuItems::operator[](size_t i) const {
    return items[i];
}

// A menu resource: a row of popups (the drop-downs of a menu bar, or the one popup of a context menu).
struct Menu {
    int resource = 0;
    MenuItems popups;
};

// Menu 128: File, View, Image, Tools, the drop-downs of the main menu bar.
const Menu& MainMenu();
// Menu 156: one popup, the sort orders of the organizer's "Sort" button.
const Menu& SortMenu();
// Menu 165: one popup, the Action menu of the action key.
const Menu& ActionMenu();
// Menu 108: one popup, the Tools drop-down of the album chooser's menu bar.
const Menu& ChooserMenu();
// The menu of that resource number, or null.
const Menu* FindMenu(int resource);

// Positions of the popups of menu 128.
enum MainMenuPopup { kFileMenu = 0, kViewMenu = 1, kImageMenu = 2, kToolsMenu = 3 };

// A drop-down button of a menu bar: its command (handled by nobody), its text, the popup it opens.
struct MenuBarDropDown {
    int command = 0;
    int textId = 0;
    int popup = 0;      // index into the menu's popups
    int tooltipId = 0;  // tooltips are given in button order, drop-downs first
};

// A menu bar resource: drop-downs opening the popups of a menu, then the buttons of a toolbar.
struct MenuBar {
    int resource = 0;
    int menu = 0;     // menu resource of the drop-downs
    int toolbar = 0;  // toolbar resource of the buttons after them; 0 for none
    std::vector<MenuBarDropDown> dropDowns;
};

const MenuBar& MainMenuBar();     // 128
const MenuBar& ChooserMenuBar();  // 108

// Every command the item or its sub-menus send, in menu order.
std::vector<int> CommandsOf(const MenuItem& item);
// The string number of the command's text in the first menu (128, 165, 156, 108) that offers it; 0 if none.
int CommandTextId(int command);
// The item of `command` in a menu table, sub-menus included; null when it has none.
const MenuItem* FindItem(const MenuItems& items, int command);

// A popup as ui services show it, texts in the current language.
std::vector<platform::ui::PopupItem> ToPopupItems(const MenuItem& popup);

}  // namespace res
