#pragma once

// The helpers and text numbers the menu tables are written with (Menus.cpp, DesktopMenus.cpp).
#include "res/CommandIds.h"
#include "res/Menus.h"

namespace res::table {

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

// The sub-menus both main menus share.
inline constexpr MenuItem kFilters[] = {Cmd(ID_FILTER_SHARPEN, tSharpen), Cmd(ID_FILTER_BLUR, tBlur),
                                        Cmd(ID_FILTER_SMOOTH, tSmooth)};
inline constexpr MenuItem kFlip[] = {Cmd(ID_FLIP_VERTICAL, tVertically),
                                     Cmd(ID_FLIP_HORIZONTAL, tHorizontally)};
inline constexpr MenuItem kRotate[] = {Cmd(ID_ROTATE_CW, tRotateCw), Cmd(ID_ROTATE_CCW, tRotateCcw),
                                       Cmd(ID_ROTATE_180, tRotate180)};

constexpr unsigned kView = kCheckable;
constexpr unsigned kZoom = kCheckable | kRadio;

}  // namespace res::table
