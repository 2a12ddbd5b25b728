#pragma once

// The program's command numbers. Every menu item, toolbar button, popup item and accelerator sends one;
// the view modes and zoom modes are stored as their command numbers.
namespace res {

constexpr int ID_ZOOM_50 = 32780;
constexpr int ID_ZOOM_75 = 32781;
constexpr int ID_ZOOM_100 = 32782;
constexpr int ID_ZOOM_125 = 32783;
constexpr int ID_ZOOM_150 = 32784;
constexpr int ID_ZOOM_FIT_SCREEN = 32785;
constexpr int ID_ZOOM_FIT_HEIGHT = 32786;
constexpr int ID_ROTATE_CW = 32787;
constexpr int ID_ROTATE_CCW = 32788;
constexpr int ID_ROTATE_180 = 32789;
constexpr int ID_IMAGE_INFO = 32790;
constexpr int ID_ADJUST_BRIGHTNESS = 32791;
constexpr int ID_ADJUST_CONTRAST = 32792;
constexpr int ID_FLIP_HORIZONTAL = 32793;
constexpr int ID_ALBUM_INFO = 32794;
constexpr int ID_DELETE_FILES = 32795;
constexpr int ID_OPTIONS = 32796;
constexpr int ID_VIEW_INFO = 32797;
constexpr int ID_EXIT = 32798;
constexpr int ID_REMOVE_SELECTED = 32802;
constexpr int ID_REMOVE_ALL = 32803;
constexpr int ID_ADD_PICTURE = 32804;
constexpr int ID_ADD_DIRECTORY = 32805;
constexpr int ID_BEAM = 32806;
constexpr int ID_TOOLBAR_BUTTON = 32808;
constexpr int ID_VIEW_FILM_STRIP = 32809;
constexpr int ID_VIEW_MINI_STRIP = 32810;
constexpr int ID_VIEW_THUMBNAILS = 32811;
constexpr int ID_VIEW_ORGANIZER = 32812;
constexpr int ID_FILTER_SHARPEN = 32813;
constexpr int ID_FILTER_BLUR = 32814;
constexpr int ID_FILTER_SMOOTH = 32815;
constexpr int ID_FLIP_VERTICAL = 32816;
constexpr int ID_ZOOM_IN = 32817;
constexpr int ID_ZOOM_OUT = 32818;
constexpr int ID_VIEW_FULL_SCREEN = 32820;
constexpr int ID_VIEW_TOOLBAR = 32825;
constexpr int ID_VIEW_EDIT = 32837;
constexpr int ID_VIEW_SLIDE_SHOW = 32838;
constexpr int ID_RELOAD = 32839;
constexpr int ID_PREVIOUS_PICTURE = 32841;
constexpr int ID_NEXT_PICTURE = 32843;
constexpr int ID_MOVE_FIRST = 32848;
constexpr int ID_SKIP_BACK = 32849;
constexpr int ID_SKIP_FORWARD = 32850;
constexpr int ID_MOVE_LAST = 32851;
constexpr int ID_ROTATE_PLUS = 32852;
constexpr int ID_ROTATE_MINUS = 32853;
constexpr int ID_COPY_FILES = 32855;
constexpr int ID_MOVE_FILES = 32856;
constexpr int ID_SORT_NAME = 32872;
constexpr int ID_SORT_PATH = 32873;
constexpr int ID_SORT_SIZE = 32874;
constexpr int ID_SORT_TYPE = 32875;
constexpr int ID_SORT_SELECTION = 32876;
constexpr int ID_CROP = 32882;
constexpr int ID_RESIZE = 32884;
constexpr int ID_SAVE_IMAGE = 32892;
constexpr int ID_SAVE_IMAGE_AS = 32895;
constexpr int ID_HISTOGRAM = 32896;
constexpr int ID_SEND_EMAIL = 32897;
constexpr int ID_BRIGHTEN = 32904;
constexpr int ID_DARKEN = 32905;
constexpr int ID_SAVE_ALL_EDITED = 32910;
// The desktop presentation's own commands.
constexpr int ID_OPEN_FOLDER = 32920;
constexpr int ID_OPEN_PICTURE = 32921;
constexpr int ID_SELECT_ALL = 32922;
constexpr int ID_HELP_CONTENTS = 32923;
constexpr int ID_KEYBOARD_SHORTCUTS = 32924;
constexpr int ID_VIEW_STATUS_BAR = 32925;
constexpr int ID_COLOUR_MANAGEMENT = 32970;
// Image > Rate: 0 to 5 stars for the current picture, in order.
constexpr int ID_RATE_0 = 32980;
constexpr int ID_RATE_5 = 32985;
constexpr int ID_SORT_RATING = 32986;
// View > Show Only Rated: every picture, then at least 1 ... 5 stars, in order.
constexpr int ID_SHOW_ALL_RATINGS = 32987;
constexpr int ID_SHOW_RATED_5 = 32992;
// The desktop views' own commands: the grid's Thumbnail Size.
constexpr int ID_THUMBNAILS_SMALL = 32950;
constexpr int ID_THUMBNAILS_MEDIUM = 32951;
constexpr int ID_THUMBNAILS_LARGE = 32952;
constexpr int ID_THUMBNAILS_HUGE = 32953;
constexpr int ID_SORT_DATE = 32954;
constexpr int ID_SLIDE_SHOW_IN_ORDER = 32955;
constexpr int ID_SLIDE_SHOW_RANDOM = 32956;
constexpr int ID_NEW_ALBUM = 57600;
constexpr int ID_OPEN_ALBUM = 57601;
constexpr int ID_SAVE_ALBUM = 57603;
constexpr int ID_SAVE_ALBUM_AS = 57604;
constexpr int ID_ABOUT = 57664;
constexpr int ID_QUIT = 57665;

// Undo and redo one edit of the current picture (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z).
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;

// Sent by the Ctrl+C, Ctrl+X and Ctrl+V accelerators; nothing handles them.
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;

// The drop-down buttons of the menu bars: they only open their menus and nobody handles them. The
// device gave their numbers only for bar 108; those of bar 128 take the numbers of their texts.
constexpr int ID_MENU_FILE = 102;
constexpr int ID_MENU_VIEW = 32773;
constexpr int ID_MENU_IMAGE = 32776;
constexpr int ID_MENU_TOOLS = 103;
// Differs from ID_MENU_TOOLS so that the Tools buttons of the two bars can be told apart, although
// both show text 103.
constexpr int ID_MENU_TOOLS_108 = 107;

// One row of kCommandNames. A new handled command needs a constant and a row, and the row belongs
// where its value falls, not at the end: 32840 would go between ID_RELOAD (32839) and
// ID_PREVIOUS_PICTURE (32841).
struct CommandName {
    int command;
    // Points to a string literal, so it stays valid for the whole run and must not be freed.
    const char* name;
};

// Every handled command with its identifier, ascending. The unhandled ones above are not listed.
inline constexpr CommandName kCommandNames[] = {
    {ID_ZOOM_50, "ID_ZOOM_50"},
    {ID_ZOOM_75, "ID_ZOOM_75"},
    {ID_ZOOM_100, "ID_ZOOM_100"},
    {ID_ZOOM_125, "ID_ZOOM_125"},
    {ID_ZOOM_150, "ID_ZOOM_150"},
    {ID_ZOOM_FIT_SCREEN, "ID_ZOOM_FIT_SCREEN"},
    {ID_ZOOM_FIT_HEIGHT, "ID_ZOOM_FIT_HEIGHT"},
    {ID_ROTATE_CW, "ID_ROTATE_CW"},
    {ID_ROTATE_CCW, "ID_ROTATE_CCW"},
    {ID_ROTATE_180, "ID_ROTATE_180"},
    {ID_IMAGE_INFO, "ID_IMAGE_INFO"},
    {ID_ADJUST_BRIGHTNESS, "ID_ADJUST_BRIGHTNESS"},
    {ID_ADJUST_CONTRAST, "ID_ADJUST_CONTRAST"},
    {ID_FLIP_HORIZONTAL, "ID_FLIP_HORIZONTAL"},
    {ID_ALBUM_INFO, "ID_ALBUM_INFO"},
    {ID_DELETE_FILES, "ID_DELETE_FILES"},
    {ID_OPTIONS, "ID_OPTIONS"},
    {ID_VIEW_INFO, "ID_VIEW_INFO"},
    {ID_EXIT, "ID_EXIT"},
    {ID_REMOVE_SELECTED, "ID_REMOVE_SELECTED"},
    {ID_REMOVE_ALL, "ID_REMOVE_ALL"},
    {ID_ADD_PICTURE, "ID_ADD_PICTURE"},
    {ID_ADD_DIRECTORY, "ID_ADD_DIRECTORY"},
    {ID_BEAM, "ID_BEAM"},
    {ID_TOOLBAR_BUTTON, "ID_TOOLBAR_BUTTON"},
    {ID_VIEW_FILM_STRIP, "ID_VIEW_FILM_STRIP"},
    {ID_VIEW_MINI_STRIP, "ID_VIEW_MINI_STRIP"},
    {ID_VIEW_THUMBNAILS, "ID_VIEW_THUMBNAILS"},
    {ID_VIEW_ORGANIZER, "ID_VIEW_ORGANIZER"},
    {ID_FILTER_SHARPEN, "ID_FILTER_SHARPEN"},
    {ID_FILTER_BLUR, "ID_FILTER_BLUR"},
    {ID_FILTER_SMOOTH, "ID_FILTER_SMOOTH"},
    {ID_FLIP_VERTICAL, "ID_FLIP_VERTICAL"},
    {ID_ZOOM_IN, "ID_ZOOM_IN"},
    {ID_ZOOM_OUT, "ID_ZOOM_OUT"},
    {ID_VIEW_FULL_SCREEN, "ID_VIEW_FULL_SCREEN"},
    {ID_VIEW_TOOLBAR, "ID_VIEW_TOOLBAR"},
    {ID_VIEW_EDIT, "ID_VIEW_EDIT"},
    {ID_VIEW_SLIDE_SHOW, "ID_VIEW_SLIDE_SHOW"},
    {ID_RELOAD, "ID_RELOAD"},
    {ID_PREVIOUS_PICTURE, "ID_PREVIOUS_PICTURE"},
    {ID_NEXT_PICTURE, "ID_NEXT_PICTURE"},
    {ID_MOVE_FIRST, "ID_MOVE_FIRST"},
    {ID_SKIP_BACK, "ID_SKIP_BACK"},
    {ID_SKIP_FORWARD, "ID_SKIP_FORWARD"},
    {ID_MOVE_LAST, "ID_MOVE_LAST"},
    {ID_ROTATE_PLUS, "ID_ROTATE_PLUS"},
    {ID_ROTATE_MINUS, "ID_ROTATE_MINUS"},
    {ID_COPY_FILES, "ID_COPY_FILES"},
    {ID_MOVE_FILES, "ID_MOVE_FILES"},
    {ID_SORT_NAME, "ID_SORT_NAME"},
    {ID_SORT_PATH, "ID_SORT_PATH"},
    {ID_SORT_SIZE, "ID_SORT_SIZE"},
    {ID_SORT_TYPE, "ID_SORT_TYPE"},
    {ID_SORT_SELECTION, "ID_SORT_SELECTION"},
    {ID_CROP, "ID_CROP"},
    {ID_RESIZE, "ID_RESIZE"},
    {ID_SAVE_IMAGE, "ID_SAVE_IMAGE"},
    {ID_SAVE_IMAGE_AS, "ID_SAVE_IMAGE_AS"},
    {ID_HISTOGRAM, "ID_HISTOGRAM"},
    {ID_SEND_EMAIL, "ID_SEND_EMAIL"},
    {ID_BRIGHTEN, "ID_BRIGHTEN"},
    {ID_DARKEN, "ID_DARKEN"},
    {ID_SAVE_ALL_EDITED, "ID_SAVE_ALL_EDITED"},
    {ID_OPEN_FOLDER, "ID_OPEN_FOLDER"},
    {ID_OPEN_PICTURE, "ID_OPEN_PICTURE"},
    {ID_SELECT_ALL, "ID_SELECT_ALL"},
    {ID_HELP_CONTENTS, "ID_HELP_CONTENTS"},
    {ID_KEYBOARD_SHORTCUTS, "ID_KEYBOARD_SHORTCUTS"},
    {ID_VIEW_STATUS_BAR, "ID_VIEW_STATUS_BAR"},
    {ID_COLOUR_MANAGEMENT, "ID_COLOUR_MANAGEMENT"},
    {ID_RATE_0, "ID_RATE_0"},
    {ID_RATE_0 + 1, "ID_RATE_1"},
    {ID_RATE_0 + 2, "ID_RATE_2"},
    {ID_RATE_0 + 3, "ID_RATE_3"},
    {ID_RATE_0 + 4, "ID_RATE_4"},
    {ID_RATE_5, "ID_RATE_5"},
    {ID_SORT_RATING, "ID_SORT_RATING"},
    {ID_SHOW_ALL_RATINGS, "ID_SHOW_ALL_RATINGS"},
    {ID_SHOW_ALL_RATINGS + 1, "ID_SHOW_RATED_1"},
    {ID_SHOW_ALL_RATINGS + 2, "ID_SHOW_RATED_2"},
    {ID_SHOW_ALL_RATINGS + 3, "ID_SHOW_RATED_3"},
    {ID_SHOW_ALL_RATINGS + 4, "ID_SHOW_RATED_4"},
    {ID_SHOW_RATED_5, "ID_SHOW_RATED_5"},
    {ID_THUMBNAILS_SMALL, "ID_THUMBNAILS_SMALL"},
    {ID_THUMBNAILS_MEDIUM, "ID_THUMBNAILS_MEDIUM"},
    {ID_THUMBNAILS_LARGE, "ID_THUMBNAILS_LARGE"},
    {ID_THUMBNAILS_HUGE, "ID_THUMBNAILS_HUGE"},
    {ID_SORT_DATE, "ID_SORT_DATE"},
    {ID_SLIDE_SHOW_IN_ORDER, "ID_SLIDE_SHOW_IN_ORDER"},
    {ID_SLIDE_SHOW_RANDOM, "ID_SLIDE_SHOW_RANDOM"},
    {ID_NEW_ALBUM, "ID_NEW_ALBUM"},
    {ID_OPEN_ALBUM, "ID_OPEN_ALBUM"},
    {ID_SAVE_ALBUM, "ID_SAVE_ALBUM"},
    {ID_SAVE_ALBUM_AS, "ID_SAVE_ALBUM_AS"},
    {ID_EDIT_UNDO, "ID_EDIT_UNDO"},
    {ID_EDIT_REDO, "ID_EDIT_REDO"},
    {ID_ABOUT, "ID_ABOUT"},
    {ID_QUIT, "ID_QUIT"},
};

}  // namespace res
