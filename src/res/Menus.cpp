#include "res/Menus.h"

#include "res/CommandIds.h"
#include "res/Strings.h"

namespace res {

namespace {

template <size_t N>
constexpr MenuItems Items(const MenuItem (&items)[N]) {
    return {items, N};
}
constexpr MenuItem Cmd(int command, int textId, unsigned flags = 0) {
    return {command, textId, flags, {}};
}
constexpr MenuItem Separator() {
    return {0, 0, kSeparator, {}};
}
template <size_t N>
constexpr MenuItem Popup(int textId, const MenuItem (&items)[N]) {
    return {0, textId, kPopup, Items(items)};
}

// Text numbers (strings/en.tsv).
enum : int {
    tSendEmail = 61000,
    tBeamPicture = 61001,
    tRemoveFromAlbum = 61002,
    tRemoveSelected = 61003,
    tRemoveAll = 61004,
    tAddToAlbum = 61005,
    tAddPicture = 61006,
    tAddDirectory = 61007,
    tSaveImageAs = 61008,
    tSaveImage = 61009,
    tSaveAlbumAs = 61010,
    tNewAlbum = 61011,
    tToolbar = 61012,
    tOnScreenInfo = 61013,
    tFilmStrip = 61014,
    tMiniStrip = 61015,
    tEditMode = 61016,
    tThumbnails = 61017,
    tOrganizer = 61018,
    tSlideShow = 61019,
    tFullScreen = 61020,
    tZoom = 61021,
    tZoom50 = 61022,
    tZoom75 = 61023,
    tZoom100 = 61024,
    tZoom125 = 61025,
    tZoom150 = 61026,
    tFitToScreen = 61027,
    tFitHeight = 61028,
    tHistogram = 61029,
    tFilters = 61030,
    tSharpen = 61031,
    tBlur = 61032,
    tSmooth = 61033,
    tAdjustContrast = 61034,
    tAdjustBrightness = 61035,
    tImageInfo = 61036,
    tResize = 61037,
    tFlip = 61038,
    tVertically = 61039,
    tHorizontally = 61040,
    tRotate = 61041,
    tRotateCw = 61042,
    tRotateCcw = 61043,
    tRotate180 = 61044,
    tReload = 61045,
    tAbout = 61046,
    tAlbumInfo = 61047,
    tOptions = 61048,
    tExit = 61049,
    tByName = 61050,
    tByPath = 61051,
    tBySize = 61052,
    tByType = 61053,
    tBySelection = 61054,
    tBeam = 61055,
    tBrighten = 61056,
    tDarken = 61057,
    tSort = 61058,
    tAction = 61059,
    tSaveAllEdited = 62400,
    tUndo = 62401,
    tRedo = 62402,
};
constexpr int tFile = 102, tTools = 103, tView = 32773, tImage = 32776;

constexpr unsigned kView = kCheckable;
constexpr unsigned kZoom = kCheckable | kRadio;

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

constexpr MenuItem kZoomItems[] = {
    Cmd(ID_ZOOM_50, tZoom50, kZoom),
    Cmd(ID_ZOOM_75, tZoom75, kZoom),
    Cmd(ID_ZOOM_100, tZoom100, kZoom),
    Cmd(ID_ZOOM_125, tZoom125, kZoom),
    Cmd(ID_ZOOM_150, tZoom150, kZoom),
    Cmd(ID_ZOOM_FIT_SCREEN, tFitToScreen, kZoom),
    Cmd(ID_ZOOM_FIT_HEIGHT, tFitHeight, kZoom),
};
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

constexpr MenuItem kFilters[] = {Cmd(ID_FILTER_SHARPEN, tSharpen), Cmd(ID_FILTER_BLUR, tBlur),
                                 Cmd(ID_FILTER_SMOOTH, tSmooth)};
constexpr MenuItem kFlip[] = {Cmd(ID_FLIP_VERTICAL, tVertically), Cmd(ID_FLIP_HORIZONTAL, tHorizontally)};
constexpr MenuItem kRotate[] = {Cmd(ID_ROTATE_CW, tRotateCw), Cmd(ID_ROTATE_CCW, tRotateCcw),
                                Cmd(ID_ROTATE_180, tRotate180)};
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
constexpr MenuItem kMainPopups[] = {Popup(tFile, kFile), Popup(tView, kViewItems), Popup(tImage, kImageItems),
                                    Popup(tTools, kToolsItems)};

constexpr MenuItem kSortItems[] = {
    Cmd(ID_SORT_NAME, tByName), Cmd(ID_SORT_PATH, tByPath),           Cmd(ID_SORT_SIZE, tBySize),
    Cmd(ID_SORT_TYPE, tByType), Cmd(ID_SORT_SELECTION, tBySelection),
};
constexpr MenuItem kSortPopups[] = {Popup(tSort, kSortItems)};

constexpr MenuItem kActionItems[] = {
    Cmd(ID_SEND_EMAIL, tSendEmail), Cmd(ID_BEAM, tBeam), Separator(), Popup(tFilters, kFilters),
    Popup(tRotate, kRotate),        Popup(tFlip, kFlip), Separator(), Cmd(ID_BRIGHTEN, tBrighten),
    Cmd(ID_DARKEN, tDarken),
};
constexpr MenuItem kActionPopups[] = {Popup(tAction, kActionItems)};

constexpr MenuItem kChooserTools[] = {Cmd(ID_ABOUT, tAbout), Separator(), Cmd(ID_OPTIONS, tOptions),
                                      Separator(), Cmd(ID_EXIT, tExit)};
constexpr MenuItem kChooserPopups[] = {Popup(tTools, kChooserTools)};

constexpr Menu kMainMenu{128, Items(kMainPopups)};
constexpr Menu kSortMenu{156, Items(kSortPopups)};
constexpr Menu kActionMenu{165, Items(kActionPopups)};
constexpr Menu kChooserMenu{108, Items(kChooserPopups)};

void CollectCommands(const MenuItem& item, std::vector<int>& out) {
    if (item.IsPopup()) {
        for (const MenuItem& child : item.children) CollectCommands(child, out);
    } else if (!item.IsSeparator()) {
        out.push_back(item.command);
    }
}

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

}  // namespace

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

const MenuBar& ChooserMenuBar() {
    static const MenuBar bar{108, 108, 0, {{ID_MENU_TOOLS_108, tTools, 0, 65000}}};
    return bar;
}

std::vector<int> CommandsOf(const MenuItem& item) {
    std::vector<int> out;
    CollectCommands(item, out);
    return out;
}

int CommandTextId(int command) {
    for (const Menu* menu : {&kMainMenu, &kActionMenu, &kSortMenu, &kChooserMenu})
        if (const MenuItem* item = FindItem(menu->popups, command)) return item->textId;
    return 0;
}

std::vector<platform::ui::PopupItem> ToPopupItems(const MenuItem& popup) {
    std::vector<platform::ui::PopupItem> out;
    for (const MenuItem& item : popup.children) {
        platform::ui::PopupItem p;
        if (!item.IsSeparator()) {
            p.command = item.command;
            p.text = LoadString(item.textId);
            p.checked = item.flags & kChecked;
            p.enabled = !(item.flags & kGrayed);
        }
        if (item.IsPopup()) p.children = ToPopupItems(item);
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace res
