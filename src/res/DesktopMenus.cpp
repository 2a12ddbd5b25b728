#include "res/DesktopMenus.h"

#include "res/CommandIds.h"
#include "res/MenuTable.h"

#include <vector>

namespace res {

namespace {

using namespace table;

// Text numbers of the desktop's own words (strings/en.tsv).
enum : int {
    tEdit = 62610,
    tHelp = 62611,
    tOpenAlbum = 62612,
    tOpenFolder = 62613,
    tOpenPicture = 62614,
    tSaveAlbum = 62615,
    tQuit = 62616,
    tSelectAll = 62617,
    tCopyToFolder = 62618,
    tMoveToFolder = 62619,
    tMoveToTrash = 62620,
    tAddFolder = 62621,
    tPreferences = 62622,
    tZoomIn = 62623,
    tZoomOut = 62624,
    tActualSize = 62625,
    tSortBy = 62626,
    tStatusBar = 62627,
    tContents = 62628,
    tKeyboardShortcuts = 62629,
    tAboutOrvanel = 62630,
    tToolBar = 62631,
    tName = 62633,
    tPath = 62634,
    tSize = 62635,
    tType = 62636,
    tSelection = 62637,
    tColourManagement = 63001,
    tThumbnailSize = 62800,
    tSmall = 62801,
    tMedium = 62802,
    tLarge = 62803,
    tHuge = 62804,
    tDate = 62805,
    tSlideShowOrder = 62806,
    tAlbumOrder = 62807,
    tRandom = 62808,
    tRate = 63221,  // then "No Stars", "1 Star" ... "5 Stars"
    tRating = 63228,
    tShowOnlyRated = 63230,  // then "All Pictures", "1 Star or More" ... "5 Stars"
};

constexpr MenuItem kFile[] = {
    Cmd(ID_NEW_ALBUM, tNewAlbum),
    Cmd(ID_OPEN_ALBUM, tOpenAlbum),
    Cmd(ID_OPEN_FOLDER, tOpenFolder),
    Cmd(ID_OPEN_PICTURE, tOpenPicture),
    Separator(),
    Cmd(ID_SAVE_IMAGE, tSaveImage),
    Cmd(ID_SAVE_IMAGE_AS, tSaveImageAs),
    Cmd(ID_SAVE_ALL_EDITED, tSaveAllEdited),
    Separator(),
    Cmd(ID_SAVE_ALBUM, tSaveAlbum),
    Cmd(ID_SAVE_ALBUM_AS, tSaveAlbumAs),
    Separator(),
    Cmd(ID_SEND_EMAIL, tSendEmail),
    Cmd(ID_BEAM, tBeamPicture),
    Separator(),
    Cmd(ID_EXIT, tQuit),
};

constexpr MenuItem kRemoveFromAlbum[] = {Cmd(ID_REMOVE_SELECTED, tRemoveSelected),
                                         Cmd(ID_REMOVE_ALL, tRemoveAll)};
constexpr MenuItem kEdit[] = {
    Cmd(ID_EDIT_UNDO, tUndo),
    Cmd(ID_EDIT_REDO, tRedo),
    Separator(),
    Cmd(ID_SELECT_ALL, tSelectAll),
    Separator(),
    Cmd(ID_COPY_FILES, tCopyToFolder),
    Cmd(ID_MOVE_FILES, tMoveToFolder),
    Cmd(ID_DELETE_FILES, tMoveToTrash),
    Separator(),
    Cmd(ID_ADD_PICTURE, tAddPicture),
    Cmd(ID_ADD_DIRECTORY, tAddFolder),
    Popup(tRemoveFromAlbum, kRemoveFromAlbum),
    Separator(),
    Cmd(ID_ALBUM_INFO, tAlbumInfo),
    Cmd(ID_OPTIONS, tPreferences),
};

// 100 % is "Actual Size" beside the fits; the other steps stay in their sub-menu.
constexpr MenuItem kZoomSteps[] = {
    Cmd(ID_ZOOM_50, tZoom50, kZoom),
    Cmd(ID_ZOOM_75, tZoom75, kZoom),
    Cmd(ID_ZOOM_125, tZoom125, kZoom),
    Cmd(ID_ZOOM_150, tZoom150, kZoom),
};
constexpr MenuItem kSortBy[] = {
    Cmd(ID_SORT_NAME, tName), Cmd(ID_SORT_PATH, tPath),           Cmd(ID_SORT_SIZE, tSize),
    Cmd(ID_SORT_TYPE, tType), Cmd(ID_SORT_SELECTION, tSelection), Cmd(ID_SORT_DATE, tDate),
    Cmd(ID_SORT_RATING, tRating),
};
constexpr MenuItem kThumbnailSizes[] = {
    Cmd(ID_THUMBNAILS_SMALL, tSmall, kZoom),
    Cmd(ID_THUMBNAILS_MEDIUM, tMedium, kZoom),
    Cmd(ID_THUMBNAILS_LARGE, tLarge, kZoom),
    Cmd(ID_THUMBNAILS_HUGE, tHuge, kZoom),
};
constexpr MenuItem kSlideShowOrder[] = {
    Cmd(ID_SLIDE_SHOW_IN_ORDER, tAlbumOrder, kZoom),
    Cmd(ID_SLIDE_SHOW_RANDOM, tRandom, kZoom),
};
constexpr MenuItem kShowOnlyRated[] = {
    Cmd(ID_SHOW_ALL_RATINGS, tShowOnlyRated + 1, kZoom),     Cmd(ID_SHOW_ALL_RATINGS + 1, tShowOnlyRated + 2, kZoom),
    Cmd(ID_SHOW_ALL_RATINGS + 2, tShowOnlyRated + 3, kZoom), Cmd(ID_SHOW_ALL_RATINGS + 3, tShowOnlyRated + 4, kZoom),
    Cmd(ID_SHOW_ALL_RATINGS + 4, tShowOnlyRated + 5, kZoom), Cmd(ID_SHOW_RATED_5, tShowOnlyRated + 6, kZoom),
};
constexpr MenuItem kViewItems[] = {
    Cmd(ID_VIEW_FILM_STRIP, tFilmStrip, table::kView | kChecked),
    Cmd(ID_VIEW_MINI_STRIP, tMiniStrip, table::kView),
    Cmd(ID_VIEW_THUMBNAILS, tThumbnails, table::kView),
    Cmd(ID_VIEW_ORGANIZER, tOrganizer, table::kView),
    Cmd(ID_VIEW_EDIT, tEditMode, table::kView),
    Separator(),
    Cmd(ID_VIEW_SLIDE_SHOW, tSlideShow),
    Popup(tSlideShowOrder, kSlideShowOrder),
    Cmd(ID_VIEW_FULL_SCREEN, tFullScreen, table::kView),
    Separator(),
    Cmd(ID_ZOOM_IN, tZoomIn),
    Cmd(ID_ZOOM_OUT, tZoomOut),
    Cmd(ID_ZOOM_100, tActualSize, kZoom),
    Cmd(ID_ZOOM_FIT_SCREEN, tFitToScreen, kZoom),
    Cmd(ID_ZOOM_FIT_HEIGHT, tFitHeight, kZoom),
    Popup(tZoom, kZoomSteps),
    Separator(),
    Popup(tThumbnailSize, kThumbnailSizes),
    Popup(tSortBy, kSortBy),
    Popup(tShowOnlyRated, kShowOnlyRated),
    Separator(),
    Cmd(ID_VIEW_TOOLBAR, tToolBar, table::kView | kChecked),
    Cmd(ID_VIEW_INFO, tOnScreenInfo, table::kView | kChecked),
    Cmd(ID_VIEW_STATUS_BAR, tStatusBar, table::kView | kChecked),
    Separator(),
    Cmd(ID_COLOUR_MANAGEMENT, tColourManagement, kChecked),
};

constexpr MenuItem kRate[] = {
    Cmd(ID_RATE_0, tRate + 1),     Cmd(ID_RATE_0 + 1, tRate + 2), Cmd(ID_RATE_0 + 2, tRate + 3),
    Cmd(ID_RATE_0 + 3, tRate + 4), Cmd(ID_RATE_0 + 4, tRate + 5), Cmd(ID_RATE_5, tRate + 6),
};

// The device's Image menu, item for item, and Rate after them.
const MenuItem& DesktopImageMenu() {
    static const std::vector<MenuItem> items = [] {
        const MenuItems device = MainMenu().popups[kImageMenu].children;
        std::vector<MenuItem> v(device.begin(), device.end());
        v.push_back(Separator());
        v.push_back(Popup(tRate, kRate));
        return v;
    }();
    static const MenuItem popup{0, MainMenu().popups[kImageMenu].textId, MainMenu().popups[kImageMenu].flags,
                                MenuItems{items.data(), items.size()}};
    return popup;
}

constexpr MenuItem kHelp[] = {
    Cmd(ID_HELP_CONTENTS, tContents),
    Cmd(ID_KEYBOARD_SHORTCUTS, tKeyboardShortcuts),
    Separator(),
    Cmd(ID_ABOUT, tAboutOrvanel),
};

constexpr KeyBinding kShortcuts[] = {
    {ID_NEW_ALBUM, "Ctrl+N"},
    {ID_OPEN_ALBUM, "Ctrl+O"},
    {ID_SAVE_IMAGE, "Ctrl+S"},
    {ID_SAVE_IMAGE_AS, "Ctrl+Shift+S"},
    {ID_SAVE_ALL_EDITED, "Ctrl+Shift+A"},
    {ID_EDIT_UNDO, "Ctrl+Z"},
    {ID_EDIT_REDO, "Ctrl+Y"},
    {ID_EDIT_REDO, "Ctrl+Shift+Z"},
    {ID_SAVE_ALBUM, "Ctrl+Alt+S"},
    {ID_EXIT, "Ctrl+Q"},
    {ID_SELECT_ALL, "Ctrl+A"},
    {ID_DELETE_FILES, "Del"},
    {ID_VIEW_FILM_STRIP, "Ctrl+1"},
    {ID_VIEW_MINI_STRIP, "Ctrl+2"},
    {ID_VIEW_THUMBNAILS, "Ctrl+3"},
    {ID_VIEW_ORGANIZER, "Ctrl+4"},
    {ID_VIEW_EDIT, "Ctrl+5"},
    {ID_VIEW_SLIDE_SHOW, "F5"},
    {ID_VIEW_FULL_SCREEN, "F11"},
    {ID_ZOOM_IN, "Ctrl++"},
    {ID_ZOOM_OUT, "Ctrl+-"},
    {ID_ZOOM_100, "Ctrl+0"},
    {ID_ROTATE_CW, "Ctrl+R"},
    {ID_ROTATE_CCW, "Ctrl+Shift+R"},
    {ID_IMAGE_INFO, "Alt+Return"},
    {ID_HELP_CONTENTS, "F1"},
};

}  // namespace

const MenuItems& DesktopMenuBar() {
    // The Image menu is the device's own, item for item (its undo steps are in Edit too), and Rate.
    static const MenuItem popups[] = {Popup(tFile, kFile), Popup(tEdit, kEdit), Popup(tView, kViewItems),
                                      DesktopImageMenu(), Popup(tHelp, kHelp)};
    static const MenuItems items = Items(popups);
    return items;
}

int DesktopCommandTextId(int command) {
    if (const MenuItem* item = FindItem(DesktopMenuBar(), command)) return item->textId;
    return CommandTextId(command);
}

const std::vector<KeyBinding>& DesktopShortcuts() {
    static const std::vector<KeyBinding> table(std::begin(kShortcuts), std::end(kShortcuts));
    return table;
}

}  // namespace res
