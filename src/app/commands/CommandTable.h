#pragma once

#include <cstddef>
#include <vector>

class COvViewDoc;

namespace app {

class CViewerApp;
class CMainFrame;

// What a command handler works on: the one album, its main window and the application (settings).
struct CommandContext {
    CViewerApp& app;
    CMainFrame& frame;
    COvViewDoc& album;
};

using CommandHandler = void (*)(CommandContext& context, int command);

struct CommandEntry {
    int command;
    CommandHandler handler;
};

// The frame's commands by number. Each group of handlers registers its entries once; a number
// registered twice is a mistake of the program and keeps its first handler.
class CommandTable {
public:
    void Register(int command, CommandHandler handler);
    template <std::size_t N>
    void Register(const CommandEntry (&entries)[N]) {
        for (const CommandEntry& e : entries) Register(e.command, e.handler);
    }
    // False when no handler has that number.
    bool Run(int command, CommandContext& context) const;
    bool Has(int command) const;
    std::vector<int> Commands() const;

private:
    std::vector<CommandEntry> m_entries;  // ascending by command
};

// The table of every command the main frame handles, built on first use.
const CommandTable& FrameCommands();

// The groups, each in its own file.
void RegisterViewCommands(CommandTable& table);
void RegisterPictureCommands(CommandTable& table);
void RegisterSaveCommands(CommandTable& table);
void RegisterRatingCommands(CommandTable& table);
void RegisterAlbumCommands(CommandTable& table);
void RegisterFileCommands(CommandTable& table);
void RegisterSendCommands(CommandTable& table);
void RegisterEditDialogCommands(CommandTable& table);
void RegisterUndoCommands(CommandTable& table);
void RegisterDesktopCommands(CommandTable& table);
void RegisterDesktopViewCommands(CommandTable& table);
// The View > Thumbnail Size item of a size in pixels, and all of them in order.
int ThumbnailSizeCommand(int size);
std::vector<int> ThumbnailSizeCommands();

}  // namespace app
