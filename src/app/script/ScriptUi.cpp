#include "app/script/ScriptUi.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "app/startup/ChooserScreen.h"
#include "platform/fs/DevicePaths.h"
#include "platform/ui/FileFilter.h"
#include "res/Strings.h"

namespace app {

namespace ui = platform::ui;

namespace {

void Log(const QString& line) {
    std::fprintf(stderr, "orvanel: %s\n", line.toUtf8().constData());
}

bool ButtonWord(const QString& word, ui::Answer& answer) {
    static const std::pair<const char*, ui::Answer> words[] = {{"ok", ui::Answer::Ok},
                                                               {"cancel", ui::Answer::Cancel},
                                                               {"yes", ui::Answer::Yes},
                                                               {"no", ui::Answer::No},
                                                               {"save", ui::Answer::Yes},
                                                               {"discard", ui::Answer::No}};
    for (const auto& [name, value] : words) {
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            answer = value;
            return true;
        }
    }
    return false;
}

// True when the menu, or a submenu at any depth, has an enabled entry with this command.
// Separators are passed over, and for a submenu its children count, not its own command.
bool Offers(const std::vector<ui::PopupItem>& items, int command) {
    for (const ui::PopupItem& item : items) {
        if (item.IsSubMenu() ? Offers(item.children, command)
                             : (!item.IsSeparator() && item.enabled && item.command == command))
            return true;
    }
    return false;
}

}  // namespace

ui::Answer ScriptUi::MessageBox(const QString& text, const QString& caption, ui::Buttons buttons, ui::Icon icon) {
    ui::Answer answer = ui::DismissAnswer(buttons);
    ui::Answer queued;
    bool scripted = false;
    if (!m_answers.empty() && m_answers.front().filterIndex == 0 && ButtonWord(m_answers.front().text, queued)) {
        const std::vector<ui::Answer> possible = ui::AnswersOf(buttons);
        // "cancel" closes a question whose safe answer is No, as Escape does.
        if (buttons == ui::Buttons::NoYes && queued == ui::Answer::Cancel) queued = ui::Answer::No;
        if (std::find(possible.begin(), possible.end(), queued) != possible.end()) {
            answer = queued;
            scripted = true;
            m_answers.pop_front();
        }
    }
    m_messages.push_back({text, caption.isEmpty() ? res::ProgramName() : caption, icon, buttons, answer});
    static const char* names[] = {"ok", "cancel", "yes", "no", "retry"};
    Log(QStringLiteral("message box \"%1\": %2%3")
            .arg(text, QLatin1String(names[int(answer)]),
                 scripted ? QString() : QStringLiteral(" (dismissed)")));
    return answer;
}

ui::Answer ScriptUi::AskWithChoice(const QString& text, const QString& yesText, const QString& noText,
                                   const QString& checkText, bool& checked) {
    ui::Answer answer = ui::Answer::Cancel;
    bool scripted = false;
    if (!m_answers.empty() && m_answers.front().filterIndex == 0) {
        QString word = m_answers.front().text;
        const bool always = word.endsWith(QLatin1String(" always"), Qt::CaseInsensitive);
        if (always) word.chop(7);
        word = word.trimmed();
        const auto named = [&](const QString& button) {
            return word.compare(QString(button).remove(QLatin1Char('&')), Qt::CaseInsensitive) == 0;
        };
        ui::Answer queued;
        if (named(yesText))
            queued = ui::Answer::Yes;
        else if (named(noText))
            queued = ui::Answer::No;
        if (named(yesText) || named(noText) ||
            (ButtonWord(word, queued) &&
             (queued == ui::Answer::Yes || queued == ui::Answer::No || queued == ui::Answer::Cancel))) {
            answer = queued;
            scripted = true;
            if (always) checked = true;
            m_answers.pop_front();
        }
    }
    MessageRecord record{text, res::ProgramName(), ui::Icon::Question, ui::Buttons::YesNoCancel, answer};
    record.choices = QStringList{yesText, noText};
    record.checkText = checkText;
    record.checked = checked;
    m_messages.push_back(record);
    static const char* names[] = {"ok", "cancel", "yes", "no", "retry"};
    Log(QStringLiteral("question \"%1\": %2%3%4")
            .arg(text, QLatin1String(names[int(answer)]), checked ? QStringLiteral(", always") : QString(),
                 scripted ? QString() : QStringLiteral(" (dismissed)")));
    return answer;
}

// Callers without a filterIndex, such as the album chooser, cannot take an answer-file entry. On
// false the queue is as it was.
bool ScriptUi::TakePath(QString& devicePath, int* filterIndex) {
    if (m_answers.empty()) return false;
    const Queued& front = m_answers.front();
    if (front.filterIndex > 0 && !filterIndex) return false;  // for file dialogs only
    ui::Answer unused;
    // Without this test a word such as "cancel" would be taken for a relative file name. It stays
    // queued instead, and the dialog counts as cancelled.
    if (front.filterIndex == 0 && ButtonWord(front.text, unused)) return false;
    // A leading backslash marks a device path, which is used as it is. Anything else is a host
    // path, made absolute from the current directory and then converted.
    if (front.text.startsWith(QLatin1Char('\\'))) {
        devicePath = front.text;
    } else if (!platform::fs::ToDevicePath(QFileInfo(front.text).absoluteFilePath().toStdString(), devicePath)) {
        return false;
    }
    // Has to come before pop_front, which ends the life of the entry that front refers to.
    if (filterIndex) *filterIndex = front.filterIndex;
    m_answers.pop_front();
    return true;
}

// A path answer keeps the dialog's filter, but one typed into a save dialog picks the filter its
// extension names, as choosing the file type there would.
bool ScriptUi::FileDialog(bool save, const ui::FileDialogOptions& options, QString& path, int& filterIndex) {
    FileDialogRecord record;
    record.save = save;
    record.options = options;
    int queuedFilter = 0;
    std::vector<ui::FileFilter> filters;
    ui::ParseFileFilter(options.filter, filters);
    const bool chosen = TakePath(path, &queuedFilter);
    if (chosen) {
        // Filters count from 1, so a dialog that names none starts with the first.
        filterIndex = options.filterIndex > 0 ? options.filterIndex : 1;
        // A filter number beyond the list, such as 4 in a dialog with 3 filters, turns the dialog
        // into a cancelled one. The answer is used up all the same, since TakePath has already
        // removed it.
        if (queuedFilter > int(filters.size())) {
            Log(QStringLiteral("file dialog: it has no filter %1").arg(queuedFilter));
            m_fileDialogs.push_back(record);
            return false;
        }
        if (queuedFilter > 0) {
            filterIndex = queuedFilter;
        } else if (save) {
            // A result of 0 means that no filter matches the name, and the dialog's own filter is
            // kept.
            if (const int matching = ui::MatchingFilter(filters, platform::fs::NameOf(path))) filterIndex = matching;
        }
        record.chosen = true;
        record.path = path;
        record.filterIndex = filterIndex;
    }
    m_fileDialogs.push_back(record);
    const QString kind = save ? QStringLiteral("save-file") : QStringLiteral("open-file");
    Log(chosen ? QStringLiteral("%1 dialog: %2 (filter %3)").arg(kind, path).arg(filterIndex)
               : QStringLiteral("%1 dialog: cancelled").arg(kind));
    return chosen;
}

bool ScriptUi::OpenFileDialog(const ui::FileDialogOptions& options, QString& path, int& filterIndex) {
    return FileDialog(false, options, path, filterIndex);
}

bool ScriptUi::SaveFileDialog(const ui::FileDialogOptions& options, QString& path, int& filterIndex) {
    return FileDialog(true, options, path, filterIndex);
}

// The position and alignment play no part, as no menu is shown. The result is the chosen command,
// or 0 when the menu is closed without one.
int ScriptUi::TrackPopupMenu(const std::vector<ui::PopupItem>& items, int, int, ui::PopupAlign) {
    int command = 0;
    if (!m_answers.empty() && m_answers.front().filterIndex == 0) {
        bool number = false;
        const int queued = m_answers.front().text.toInt(&number);
        // A number that the menu does not offer, or offers only disabled, stays in the queue.
        if (number && Offers(items, queued)) {
            command = queued;
            m_answers.pop_front();
        }
    }
    Log(command ? QStringLiteral("popup menu: %1").arg(command) : QStringLiteral("popup menu: closed"));
    return command;
}

int ScriptUi::CountAlbums() {
    // The chooser of a scripted run lists the album files under the device root.
    return CountAlbumFiles(AlbumSearchRoots());
}

bool ScriptUi::ChooseAlbum(QString& albumPath) {
    const bool chosen = TakePath(albumPath);
    Log(chosen ? QStringLiteral("album chooser: %1").arg(albumPath)
               : QStringLiteral("album chooser: closed"));
    return chosen;
}

bool ScriptUi::ChooseFolder(const ui::FolderDialogOptions& options, QString& folderPath, bool& recursive) {
    FileDialogRecord record;
    record.folder = true;
    record.options.initialFolder = options.initialFolder;
    int box = 0;
    record.chosen = TakePath(folderPath, &box) && box <= 2;
    if (record.chosen) {
        recursive = options.showRecursive && (box == 0 ? options.recursive : box == 2);
        record.path = folderPath;
        record.filterIndex = box;
    }
    m_fileDialogs.push_back(record);
    Log(record.chosen ? QStringLiteral("folder window: %1%2").arg(folderPath, recursive ? QStringLiteral(" (recursive)") : QString())
                      : QStringLiteral("folder window: cancelled"));
    return record.chosen;
}

}  // namespace app
