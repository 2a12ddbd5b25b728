#include "app/script/ScriptUi.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>

#include "platform/fs/DevicePaths.h"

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
                                                               {"no", ui::Answer::No}};
    for (const auto& [name, value] : words) {
        if (word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            answer = value;
            return true;
        }
    }
    return false;
}

bool Offers(const std::vector<ui::PopupItem>& items, int command) {
    for (const ui::PopupItem& item : items) {
        if (item.IsSubMenu() ? Offers(item.children, command)
                             : (!item.IsSeparator() && item.enabled && item.command == command))
            return true;
    }
    return false;
}

}  // namespace

ui::Answer ScriptUi::MessageBox(const QString& text, const QString&, ui::Buttons buttons, ui::Icon) {
    ui::Answer answer = ui::DismissAnswer(buttons);
    ui::Answer queued;
    bool scripted = false;
    if (!m_answers.empty() && ButtonWord(m_answers.front(), queued)) {
        const std::vector<ui::Answer> possible = ui::AnswersOf(buttons);
        if (std::find(possible.begin(), possible.end(), queued) != possible.end()) {
            answer = queued;
            scripted = true;
            m_answers.pop_front();
        }
    }
    static const char* names[] = {"ok", "cancel", "yes", "no", "retry"};
    Log(QStringLiteral("message box \"%1\": %2%3")
            .arg(text, QLatin1String(names[int(answer)]),
                 scripted ? QString() : QStringLiteral(" (dismissed)")));
    return answer;
}

bool ScriptUi::TakePath(QString& devicePath) {
    if (m_answers.empty()) return false;
    const QString& text = m_answers.front();
    ui::Answer unused;
    if (ButtonWord(text, unused)) return false;
    if (text.startsWith(QLatin1Char('\\'))) {
        devicePath = text;
    } else if (!platform::fs::ToDevicePath(QFileInfo(text).absoluteFilePath().toStdString(), devicePath)) {
        return false;
    }
    m_answers.pop_front();
    return true;
}

bool ScriptUi::OpenFileDialog(const ui::FileDialogOptions&, QString& path, int& filterIndex) {
    const bool chosen = TakePath(path);
    if (chosen) filterIndex = 1;
    Log(chosen ? QStringLiteral("open-file dialog: %1").arg(path)
               : QStringLiteral("open-file dialog: cancelled"));
    return chosen;
}

bool ScriptUi::SaveFileDialog(const ui::FileDialogOptions& options, QString& path, int& filterIndex) {
    const bool chosen = TakePath(path);
    if (chosen) filterIndex = options.filterIndex > 0 ? options.filterIndex : 1;
    Log(chosen ? QStringLiteral("save-file dialog: %1").arg(path)
               : QStringLiteral("save-file dialog: cancelled"));
    return chosen;
}

int ScriptUi::TrackPopupMenu(const std::vector<ui::PopupItem>& items, int, int, ui::PopupAlign) {
    int command = 0;
    if (!m_answers.empty()) {
        bool number = false;
        const int queued = m_answers.front().toInt(&number);
        if (number && Offers(items, queued)) {
            command = queued;
            m_answers.pop_front();
        }
    }
    Log(command ? QStringLiteral("popup menu: %1").arg(command) : QStringLiteral("popup menu: closed"));
    return command;
}

int ScriptUi::CountAlbums() {
    return 0;
}

bool ScriptUi::ChooseAlbum(QString& albumPath) {
    const bool chosen = TakePath(albumPath);
    Log(chosen ? QStringLiteral("album chooser: %1").arg(albumPath)
               : QStringLiteral("album chooser: closed"));
    return chosen;
}

}  // namespace app
