/*
 * Stands in for the user interface by replaying queued answers and keeping a log of calls. A
 * question takes the front entry of its own queue, checks it where the request limits what can be
 * chosen, and falls back to a dismissal when the entry does not fit or the queue is empty. The
 * finished record is then appended to m_calls, so the log shows both the request and its outcome.
 * Queues must be filled before the code under test asks.
 */
#include "platform/ui/ScriptedUi.h"

#include <algorithm>

#include "platform/ui/FileFilter.h"

namespace platform::ui {

namespace {

// Searches depth first, so the first match in menu order wins when a command occurs twice. A
// sub-menu's own command is not compared, only its children's. The result points into `items` and
// is valid only as long as that list is unchanged.
const PopupItem* FindCommand(const std::vector<PopupItem>& items, int command) {
    for (const PopupItem& item : items) {
        if (item.IsSubMenu()) {
            if (const PopupItem* found = FindCommand(item.children, command)) return found;
        } else if (!item.IsSeparator() && item.command == command) {
            return &item;
        }
    }
    return nullptr;
}

}  // namespace

// Returns copies, which stay valid when later calls make m_calls grow.
std::vector<ScriptedUi::Call> ScriptedUi::callsOf(Kind kind) const {
    std::vector<Call> out;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(out),
                 [kind](const Call& c) { return c.kind == kind; });
    return out;
}

// The album count is left out because it is a fixed setting that no call uses up.
size_t ScriptedUi::pendingAnswers() const {
    return m_answers.size() + m_openFiles.size() + m_saveFiles.size() + m_popupCommands.size() +
           m_albums.size();
}

// Assigning a fresh object resets the log, errors, queues, album count and wait depth together,
// including members added later.
void ScriptedUi::Clear() {
    *this = ScriptedUi();
}

Answer ScriptedUi::MessageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) {
    Call call;
    call.kind = Kind::MessageBox;
    call.text = text;
    call.caption = caption;
    call.buttons = buttons;
    call.icon = icon;
    // The dismissal is set first, so it stands unless a fitting answer replaces it below.
    call.answer = DismissAnswer(buttons);
    if (!m_answers.empty()) {
        const Answer queued = m_answers.front();
        // Removed before it is checked: a misfit is used up and cannot block the answers behind
        // it. Retry queued for a Yes/No box gives No, one error and scripted == false.
        m_answers.pop_front();
        const std::vector<Answer> possible = AnswersOf(buttons);
        if (std::find(possible.begin(), possible.end(), queued) != possible.end()) {
            call.answer = queued;
            call.scripted = true;
        } else {
            m_errors << QStringLiteral("message box \"%1\": the queued answer is not one of its buttons")
                            .arg(text);
        }
    }
    m_calls.push_back(call);
    return call.answer;
}

void ScriptedUi::BeginWaitCursor() {
    ++m_waitDepth;
    Call call;
    call.kind = Kind::BeginWaitCursor;
    m_calls.push_back(call);
}

void ScriptedUi::EndWaitCursor() {
    // The depth stays at 0 on an unmatched end, so the next begin still counts as 1. The call is
    // recorded either way.
    if (m_waitDepth == 0)
        m_errors << QStringLiteral("wait cursor ended without a begin");
    else
        --m_waitDepth;
    Call call;
    call.kind = Kind::EndWaitCursor;
    m_calls.push_back(call);
}

bool ScriptedUi::FileDialog(Kind kind, const FileDialogOptions& options, std::deque<FileAnswer>& queue,
                            QString& path, int& filterIndex) {
    Call call;
    call.kind = kind;
    call.options = options;
    if (!queue.empty()) {
        const FileAnswer answer = queue.front();
        queue.pop_front();
        call.scripted = true;
        std::vector<FileFilter> filters;
        // Parsed only to learn how many filters there are. If the text does not parse, the index
        // is accepted unchecked; with two filters, 1 and 2 pass and 3 is an error.
        const bool parsed = ParseFileFilter(options.filter, filters);
        // An empty path is a scripted cancel: scripted stays true while chosen stays false, which
        // tells it apart from an empty queue.
        if (!answer.path.isEmpty()) {
            if (parsed && (answer.filterIndex < 1 || answer.filterIndex > int(filters.size()))) {
                m_errors
                    << QStringLiteral("file dialog: filter index %1 out of range").arg(answer.filterIndex);
                call.scripted = false;
            } else {
                call.chosen = true;
                call.path = answer.path;
                call.filterIndex = answer.filterIndex;
            }
        }
    }
    m_calls.push_back(call);
    // On a cancel the caller's path and filterIndex keep their values.
    if (!call.chosen) return false;
    path = call.path;
    filterIndex = call.filterIndex;
    return true;
}

bool ScriptedUi::OpenFileDialog(const FileDialogOptions& options, QString& path, int& filterIndex) {
    return FileDialog(Kind::OpenFile, options, m_openFiles, path, filterIndex);
}

bool ScriptedUi::SaveFileDialog(const FileDialogOptions& options, QString& path, int& filterIndex) {
    return FileDialog(Kind::SaveFile, options, m_saveFiles, path, filterIndex);
}

int ScriptedUi::TrackPopupMenu(const std::vector<PopupItem>& items, int x, int y, PopupAlign align) {
    Call call;
    call.kind = Kind::Popup;
    call.items = items;
    call.x = x;
    call.y = y;
    call.align = align;
    if (!m_popupCommands.empty()) {
        const int command = m_popupCommands.front();
        m_popupCommands.pop_front();
        call.scripted = true;
        if (command != 0) {
            const PopupItem* item = FindCommand(items, command);
            if (item && item->enabled) {
                call.chosen = true;
                call.command = command;
            } else {
                m_errors
                    << QStringLiteral("popup: command %1 is not an enabled item of the menu").arg(command);
                call.scripted = false;
            }
        }
    }
    m_calls.push_back(call);
    // Still 0, the value for no choice, unless an enabled item was found above.
    return call.command;
}

int ScriptedUi::CountAlbums() {
    Call call;
    call.kind = Kind::CountAlbums;
    call.albumCount = m_albumCount;
    m_calls.push_back(call);
    return m_albumCount;
}

bool ScriptedUi::ChooseAlbum(QString& albumPath) {
    Call call;
    call.kind = Kind::ChooseAlbum;
    if (!m_albums.empty()) {
        call.path = m_albums.front();
        m_albums.pop_front();
        call.scripted = true;
        // A queued empty path closes the chooser, yet counts as scripted.
        call.chosen = !call.path.isEmpty();
    }
    m_calls.push_back(call);
    if (!call.chosen) return false;
    albumPath = call.path;
    return true;
}

}  // namespace platform::ui
