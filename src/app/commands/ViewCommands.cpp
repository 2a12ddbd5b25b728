// The viewing commands: presentation, bars, zoom and stepping through the pictures. The view modes
// themselves are the frame's view switch.
#include "album/OvViewDoc.h"
#include "app/commands/CommandTable.h"
#include "app/frame/MainFrame.h"
#include "res/CommandIds.h"

namespace app {

namespace {

void SlideShow(CommandContext& c, int) {
    c.frame.StartSlideShow();
}

void FullScreen(CommandContext& c, int) {
    c.frame.ToggleFullScreen();
}

void Info(CommandContext& c, int) {
    c.frame.ToggleInfo();
}

// Two commands share this handler. The flag is true for the menu item, and the frame then sets the
// toolbar button's mark as well; a pressed toolbar button has already changed its own state.
void Toolbar(CommandContext& c, int command) {
    c.frame.ToggleToolbar(command == res::ID_VIEW_TOOLBAR);
}

// Only the edit view crops; anywhere else the check button goes back up.
void Crop(CommandContext& c, int) {
    c.frame.SetCropButton(false);
}

void ZoomStep(CommandContext& c, int command) {
    if (command == res::ID_ZOOM_IN)
        c.frame.ZoomIn();
    else
        c.frame.ZoomOut();
}

// The command number is handed on as it is, because the frame stores that same number as the
// album's zoom mode.
void ZoomMode(CommandContext& c, int command) {
    c.frame.SelectZoomMode(command);
}

void Step(CommandContext& c, int command) {
    if (command == res::ID_NEXT_PICTURE)
        c.album.NextPicture();
    else
        c.album.PreviousPicture();
    // The views are updated whether or not the album moved to another picture.
    c.album.UpdateAllViews();
}

// Returns before the strip moves: the frame starts a timer and reads the current picture when that
// runs out.
void Jump(CommandContext& c, int command) {
    c.frame.StripJumpAfterPause(command);
}

// A command added here must have a handler that tells its numbers apart, since handlers such as
// ZoomStep and Step treat every number but one as the other direction.
const CommandEntry kViewCommands[] = {
    {res::ID_VIEW_SLIDE_SHOW, SlideShow},   {res::ID_VIEW_FULL_SCREEN, FullScreen},
    {res::ID_VIEW_INFO, Info},              {res::ID_VIEW_TOOLBAR, Toolbar},
    {res::ID_TOOLBAR_BUTTON, Toolbar},      {res::ID_ZOOM_IN, ZoomStep},
    {res::ID_ZOOM_OUT, ZoomStep},           {res::ID_ZOOM_50, ZoomMode},
    {res::ID_ZOOM_75, ZoomMode},            {res::ID_ZOOM_100, ZoomMode},
    {res::ID_ZOOM_125, ZoomMode},           {res::ID_ZOOM_150, ZoomMode},
    {res::ID_ZOOM_FIT_SCREEN, ZoomMode},    {res::ID_ZOOM_FIT_HEIGHT, ZoomMode},
    {res::ID_PREVIOUS_PICTURE, Step},       {res::ID_NEXT_PICTURE, Step},
    {res::ID_MOVE_FIRST, Jump},             {res::ID_SKIP_BACK, Jump},
    {res::ID_SKIP_FORWARD, Jump},           {res::ID_MOVE_LAST, Jump},
    {res::ID_CROP, Crop},
};

}  // namespace

void RegisterViewCommands(CommandTable& table) {
    table.Register(kViewCommands);
}

}  // namespace app
