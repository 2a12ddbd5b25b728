#include "app/commands/CommandTable.h"

#include <algorithm>

namespace app {

void CommandTable::Register(int command, CommandHandler handler) {
    // Finds the first entry not below the number: with 10 and 30 present, 20 goes in before 30.
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), command,
                               [](const CommandEntry& e, int c) { return e.command < c; });
    if (at != m_entries.end() && at->command == command) return;
    m_entries.insert(at, {command, handler});
}

bool CommandTable::Run(int command, CommandContext& context) const {
    auto at = std::lower_bound(m_entries.begin(), m_entries.end(), command,
                               [](const CommandEntry& e, int c) { return e.command < c; });
    // The search may stop at a larger number, so equality must be checked as well.
    if (at == m_entries.end() || at->command != command) return false;
    at->handler(context, command);
    return true;
}

bool CommandTable::Has(int command) const {
    // The null handler only completes the search key; it is never called.
    return std::binary_search(m_entries.begin(), m_entries.end(), CommandEntry{command, nullptr},
                              [](const CommandEntry& a, const CommandEntry& b) { return a.command < b.command; });
}

std::vector<int> CommandTable::Commands() const {
    std::vector<int> commands;
    for (const CommandEntry& e : m_entries) commands.push_back(e.command);
    return commands;
}

const CommandTable& FrameCommands() {
    static const CommandTable table = [] {
        CommandTable t;
        RegisterViewCommands(t);
        RegisterPictureCommands(t);
        RegisterSaveCommands(t);
        RegisterRatingCommands(t);
        RegisterAlbumCommands(t);
        RegisterFileCommands(t);
        RegisterSendCommands(t);
        RegisterEditDialogCommands(t);
        RegisterUndoCommands(t);
        RegisterDesktopCommands(t);
        RegisterDesktopViewCommands(t);
        return t;
    }();
    return table;
}

}  // namespace app
