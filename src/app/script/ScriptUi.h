#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/ui/UiServices.h"

namespace app {

// The ui services of a scripted run: every question takes the next queued answer when that answer
// fits it ("ok", "cancel", "yes", "no" for message boxes; a path for file dialogs and the album
// chooser, host or device form; a command number for popup menus). A question without a fitting
// answer is dismissed and the answer stays for the next one. Each question is logged on stderr.
class ScriptUi : public platform::ui::UiServices {
public:
    // What the script can read back of each question, in the order asked.
    struct MessageRecord {
        QString text, caption;  // the caption shown: the program's name where the box gives none
        platform::ui::Icon icon = platform::ui::Icon::None;
        platform::ui::Buttons buttons = platform::ui::Buttons::Ok;
        platform::ui::Answer answer = platform::ui::Answer::Ok;
        // A question with buttons of its own: their texts (Yes, No) and its check box, as answered.
        QStringList choices;
        QString checkText;
        bool checked = false;
    };
    struct FileDialogRecord {
        bool save = false;
        bool folder = false;  // a folder window: `options.initialFolder` is where it started
        platform::ui::FileDialogOptions options;
        bool chosen = false;
        QString path;  // device path of the answer
        int filterIndex = 0;
    };

    void Queue(const QString& answer) { m_answers.push_back({answer.trimmed(), 0}); }
    // `answer-file N PATH`: only a file dialog takes it, with the 1-based filter N.
    void QueueFile(const QString& path, int filterIndex) { m_answers.push_back({path.trimmed(), filterIndex}); }
    size_t Pending() const { return m_answers.size(); }

    const std::vector<MessageRecord>& Messages() const { return m_messages; }
    const std::vector<FileDialogRecord>& FileDialogs() const { return m_fileDialogs; }

    platform::ui::Answer MessageBox(const QString& text, const QString& caption,
                                    platform::ui::Buttons buttons, platform::ui::Icon icon) override;
    // Takes "yes", "no", "cancel" or a button's own text ("trim"), then " always" to tick the check box.
    platform::ui::Answer AskWithChoice(const QString& text, const QString& yesText, const QString& noText,
                                       const QString& checkText, bool& checked) override;
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool OpenFileDialog(const platform::ui::FileDialogOptions& options, QString& path,
                        int& filterIndex) override;
    bool SaveFileDialog(const platform::ui::FileDialogOptions& options, QString& path,
                        int& filterIndex) override;
    int TrackPopupMenu(const std::vector<platform::ui::PopupItem>& items, int x, int y,
                       platform::ui::PopupAlign align) override;
    int CountAlbums() override;
    bool ChooseAlbum(QString& albumPath) override;
    // A path answer picks the folder with the Recursive box as it starts; `answer-file 1 PATH` clears
    // the box, `answer-file 2 PATH` checks it.
    bool ChooseFolder(const platform::ui::FolderDialogOptions& options, QString& folderPath,
                      bool& recursive) override;

private:
    struct Queued {
        QString text;
        int filterIndex = 0;  // > 0: an answer-file line
    };

    // The front answer as a device path, taken off the queue; false (and left there) when it is none.
    bool TakePath(QString& devicePath, int* filterIndex = nullptr);
    bool FileDialog(bool save, const platform::ui::FileDialogOptions& options, QString& path, int& filterIndex);

    std::deque<Queued> m_answers;
    std::vector<MessageRecord> m_messages;
    std::vector<FileDialogRecord> m_fileDialogs;
};

}  // namespace app
