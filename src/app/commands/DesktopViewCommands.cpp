// The desktop views' own choices: View > Thumbnail Size, View > Slide Show Order and View > Show Only
// Rated.
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandTable.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/startup/KeepSettings.h"
#include "res/CommandIds.h"

namespace app {

namespace {

struct SizeCommand {
    int command;
    int size;
};

constexpr SizeCommand kSizes[] = {{res::ID_THUMBNAILS_SMALL, 50},
                                  {res::ID_THUMBNAILS_MEDIUM, 128},
                                  {res::ID_THUMBNAILS_LARGE, 192},
                                  {res::ID_THUMBNAILS_HUGE, 256}};

// Kept at once, as the Options are: another start reads the size chosen.
void ThumbnailSize(CommandContext& c, int command) {
    for (const SizeCommand& s : kSizes)
        if (s.command == command) c.app.m_settings.thumbnailSize = s.size;
    KeepSettings(c.app.m_settings, c.app.m_settingsFailureTold);
    c.frame.Actions().SetChecked(ThumbnailSizeCommand(c.app.m_settings.ThumbnailSize()), true);
    c.album.UpdateAllViews();
}

// Kept as the thumbnail size is; the next show takes it.
void SlideShowOrder(CommandContext& c, int command) {
    c.app.m_settings.slideShowRandom = command == res::ID_SLIDE_SHOW_RANDOM ? 1 : 0;
    KeepSettings(c.app.m_settings, c.app.m_settingsFailureTold);
    c.frame.Actions().SetChecked(command, true);
}

// Not kept: a filter met again at the next start would look like pictures gone from the album. The
// menu's mark follows the album (EditCommandState), which shows every picture again when replaced.
void ShowOnlyRated(CommandContext& c, int command) {
    c.album.ShowOnlyRated(command - res::ID_SHOW_ALL_RATINGS);
}

const CommandEntry kDesktopViewCommands[] = {
    {res::ID_SHOW_ALL_RATINGS, ShowOnlyRated},
    {res::ID_SHOW_ALL_RATINGS + 1, ShowOnlyRated},
    {res::ID_SHOW_ALL_RATINGS + 2, ShowOnlyRated},
    {res::ID_SHOW_ALL_RATINGS + 3, ShowOnlyRated},
    {res::ID_SHOW_ALL_RATINGS + 4, ShowOnlyRated},
    {res::ID_SHOW_RATED_5, ShowOnlyRated},
    {res::ID_SLIDE_SHOW_IN_ORDER, SlideShowOrder},
    {res::ID_SLIDE_SHOW_RANDOM, SlideShowOrder},
    {res::ID_THUMBNAILS_SMALL, ThumbnailSize},
    {res::ID_THUMBNAILS_MEDIUM, ThumbnailSize},
    {res::ID_THUMBNAILS_LARGE, ThumbnailSize},
    {res::ID_THUMBNAILS_HUGE, ThumbnailSize},
};

}  // namespace

int ThumbnailSizeCommand(int size) {
    for (const SizeCommand& s : kSizes)
        if (s.size == size) return s.command;
    return res::ID_THUMBNAILS_MEDIUM;
}

std::vector<int> ThumbnailSizeCommands() {
    std::vector<int> commands;
    for (const SizeCommand& s : kSizes) commands.push_back(s.command);
    return commands;
}

void RegisterDesktopViewCommands(CommandTable& table) {
    table.Register(kDesktopViewCommands);
}

}  // namespace app
