#include "res/Menus.h"

#include "res/CommandIds.h"
#include "res/MenuTable.h"
#include "res/Strings.h"

namespace res {

namespace {

using namespace table;

constexpr MenuItem kRemoveFromAlbum[] = {Cmd(ID_REMOVE_SELECTED, tRemoveSelected),
                                         Cmd(ID_REMOVE_ALL, tRemoveAll)};
constexpr MenuItem kAddToAlbum[] = {Cmd(ID_ADD_PICTURE, tAddPicture), Cmd(ID_ADD_DIRECTORY, tAddDirectory)};
constexpr MenuItem kFile[] = {
    Cmd(ID_SEND_EMAIL, tSendEmail),
    Cmd(ID_BEAM, tBeamPicture),
    Separator(),
    Popup(tRemoveFromAlbum, kRemoveFromAlbum),
    Popup(tAddToAlbum, kAddToAlbum),
    Separator(),
    Cmd(ID_SAVE_IMAGE_AS, tSaveImageAs),
    Cmd(ID_SAVE_IMAGE, tSaveImage),
    Cmd(ID_SAVE_ALL_EDITED, tSaveAllEdited),
    Separator(),
    Cmd(ID_SAVE_ALBUM_AS, tSaveAlbumAs),
    Cmd(ID_NEW_ALBUM, tNewAlbum),
};

// No zoom item starts with kChecked, so the table itself marks none of the group.
constexpr MenuItem kZoomItems[] = {
    Cmd(ID_ZOOM_50, tZoom50, kZoom),
    Cmd(ID_ZOOM_75, tZoom75, kZoom),
    Cmd(ID_ZOOM_100, tZoom100, kZoom),
    Cmd(ID_ZOOM_125, tZoom125, kZoom),
    Cmd(ID_ZOOM_150, tZoom150, kZoom),
    Cmd(ID_ZOOM_FIT_SCREEN, tFitToScreen, kZoom),
    Cmd(ID_ZOOM_FIT_HEIGHT, tFitHeight, kZoom),
};
// The toolbar, the on-screen information and the film strip start checked. The slide show is a
// plain command without a mark.
constexpr MenuItem kViewItems[] = {
    Cmd(ID_VIEW_TOOLBAR, tToolbar, kView | kChecked),
    Cmd(ID_VIEW_INFO, tOnScreenInfo, kView | kChecked),
    Separator(),
    Cmd(ID_VIEW_FILM_STRIP, tFilmStrip, kView | kChecked),
    Cmd(ID_VIEW_MINI_STRIP, tMiniStrip, kView),
    Cmd(ID_VIEW_EDIT, tEditMode, kView),
    Cmd(ID_VIEW_THUMBNAILS, tThumbnails, kView),
    Cmd(ID_VIEW_ORGANIZER, tOrganizer, kView),
    Separator(),
    Cmd(ID_VIEW_SLIDE_SHOW, tSlideShow),
    Separator(),
    Cmd(ID_VIEW_FULL_SCREEN, tFullScreen, kView),
    Popup(tZoom, kZoomItems),
};

constexpr MenuItem kImageItems[] = {
    Cmd(ID_HISTOGRAM, tHistogram),
    Separator(),
    Popup(tFilters, kFilters),
    Cmd(ID_ADJUST_CONTRAST, tAdjustContrast),
    Cmd(ID_ADJUST_BRIGHTNESS, tAdjustBrightness),
    Separator(),
    Cmd(ID_IMAGE_INFO, tImageInfo),
    Separator(),
    Cmd(ID_RESIZE, tResize),
    Popup(tFlip, kFlip),
    Popup(tRotate, kRotate),
    Separator(),
    Cmd(ID_EDIT_UNDO, tUndo),
    Cmd(ID_EDIT_REDO, tRedo),
    Cmd(ID_RELOAD, tReload),
};

constexpr MenuItem kToolsItems[] = {
    Cmd(ID_ABOUT, tAbout),
    Separator(),
    Cmd(ID_ALBUM_INFO, tAlbumInfo),
    Separator(),
    Cmd(ID_OPTIONS, tOptions),
    Separator(),
    Cmd(ID_EXIT, tExit),
};
// The order must agree with MainMenuPopup, because MainMenuBar opens these popups by index:
// kImageMenu is 2, the third entry.
constexpr MenuItem kMainPopups[] = {Popup(tFile, kFile), Popup(tView, kViewItems), Popup(tImage, kImageItems),
                                    Popup(tTools, kToolsItems)};

constexpr MenuItem kSortItems[] = {
    Cmd(ID_SORT_NAME, tByName), Cmd(ID_SORT_PATH, tByPath),           Cmd(ID_SORT_SIZE, tBySize),
    Cmd(ID_SORT_TYPE, tByType), Cmd(ID_SORT_SELECTION, tBySelection),
};
constexpr MenuItem kSortPopups[] = {Popup(tSort, kSortItems)};

// ID_BEAM has the text tBeam here but tBeamPicture in the File menu, so the same command reads
// differently in the two places.
constexpr MenuItem kActionItems[] = {
    Cmd(ID_SEND_EMAIL, tSendEmail), Cmd(ID_BEAM, tBeam), Separator(), Popup(tFilters, kFilters),
    Popup(tRotate, kRotate),        Popup(tFlip, kFlip), Separator(), Cmd(ID_BRIGHTEN, tBrighten),
    Cmd(ID_DARKEN, tDarken),
};
constexpr MenuItem kActionPopups[] = {Popup(tAction, kActionItems)};

constexpr MenuItem kChooserTools[] = {Cmd(ID_ABOUT, tAbout), Separator(), Cmd(ID_OPTIONS, tOptions),
                                      Separator(), Cmd(ID_EXIT, tExit)};
constexpr MenuItem kChooserPopups[] = {Popup(tTools, kChooserTools)};

// The first value of each menu is the resource number that FindMenu compares.
constexpr Menu kMainMenu{128, Items(kMainPopups)};
constexpr Menu kSortMenu{156, Items(kSortPopups)};
constexpr Menu kActionMenu{165, Items(kActionPopups)};
constexpr Menu kChooserMenu{108, Items(kChooserPopups)};

// Appends to `out` without clearing it, which lets the recursion gather a whole tree in menu
// order. For the Rotate popup it adds 32787, 32788 and 32789; popups and separators add nothing
// themselves.
void CollectCommands(const MenuItem& item, std::vector<int>& out) {
    if (item.IsPopup()) {
        for (const MenuItem& child : item.children) CollectCommands(child, out);
    } else if (!item.IsSeparator()) {
        out.push_back(item.command);
    }
}

}  // namespace

// Returns the first match, depth first. Popups and separators are never matched themselves, so
// command 0 gives null.
const MenuItem* FindItem(const MenuItems& items, int command) {
    for (const MenuItem& item : items) {
        if (item.IsPopup()) {
            if (const MenuItem* found = FindItem(item.children, command)) return found;
        } else if (!item.IsSeparator() && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

const Menu& MainMenu() {
    return kMainMenu;
}
const Menu& SortMenu() {
    return kSortMenu;
}
const Menu& ActionMenu() {
    return kActionMenu;
}
const Menu& ChooserMenu() {
    return kChooserMenu;
}

const Menu* FindMenu(int resource) {
    for (const Menu* menu : {&kMainMenu, &kSortMenu, &kActionMenu, &kChooserMenu})
        if (menu->resource == resource) return menu;
    return nullptr;
}

// Built on the first call and then kept, since the vector of drop-downs cannot be a constexpr
// table like the menus. Each third value is an index into kMainPopups.
const MenuBar& MainMenuBar() {
    // The seven tooltips of this bar go to its buttons in order, drop-downs included, as the device did.
    static const MenuBar bar{128,
                             128,
                             128,
                             {{ID_MENU_FILE, tFile, kFileMenu, 65000},
                              {ID_MENU_VIEW, tView, kViewMenu, 65001},
                              {ID_MENU_IMAGE, tImage, kImageMenu, 65004},
                              {ID_MENU_TOOLS, tTools, kToolsMenu, 65005}}};
    return bar;
}

// The toolbar number 0 means no buttons follow, whereas the popup number 0 is a real index, the
// only popup of menu 108.
const MenuBar& ChooserMenuBar() {
    static const MenuBar bar{108, 108, 0, {{ID_MENU_TOOLS_108, tTools, 0, 65000}}};
    return bar;
}

std::vector<int> CommandsOf(const MenuItem& item) {
    std::vector<int> out;
    CollectCommands(item, out);
    return out;
}

// The order of the menus decides which text wins when several offer the command. ID_BEAM is found
// in menu 128 first and gives 61001, not the 61055 of the Action menu; ID_BRIGHTEN is not in 128
// and gives 61056 from menu 165.
int CommandTextId(int command) {
    for (const Menu* menu : {&kMainMenu, &kActionMenu, &kSortMenu, &kChooserMenu})
        if (const MenuItem* item = FindItem(menu->popups, command)) return item->textId;
    return 0;
}

// Converts the children of `popup`; its own text is not part of the result. Texts are loaded
// during the call, so a list built before SetLanguage keeps the old language.
std::vector<platform::ui::PopupItem> ToPopupItems(const MenuItem& popup) {
    std::vector<platform::ui::PopupItem> out;
    for (const MenuItem& item : popup.children) {
        platform::ui::PopupItem p;
        // A separator leaves the new item with its default values, and that is how it is passed
        // on.
        if (!item.IsSeparator()) {
            p.command = item.command;
            p.text = LoadString(item.textId);
            // This is the mark from the static table. Changes made while the program runs are not
            // in it, so the caller has to apply them to the result.
            p.checked = item.flags & kChecked;
            p.enabled = !(item.flags & kGrayed);
        }
        if (item.IsPopup()) p.children = ToPopupItems(item);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace res
