#pragma once

#include <deque>

#include "platform/ui/UiServices.h"

namespace platform::ui {

// Ui services for tests: every call is recorded, and questions are answered from queues the test fills
// beforehand. An empty queue answers as a user who dismisses the window: a message box gives
// DismissAnswer(buttons), a file dialog and the album chooser are cancelled, a popup closes without a
// choice. A queued answer the call cannot give (a button the box lacks, a command the menu does not
// offer or offers disabled, a filter index out of range) is not used: the call is dismissed and the
// mismatch is noted in errors().
class ScriptedUi : public UiServices {
public:
    enum class Kind {
        MessageBox,
        BeginWaitCursor,
        EndWaitCursor,
        OpenFile,
        SaveFile,
        Popup,
        CountAlbums,
        ChooseAlbum
    };

    struct Call {
        Kind kind = Kind::MessageBox;
        // Message box
        QString text, caption;
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        Answer answer = Answer::Ok;
        // File dialogs
        FileDialogOptions options;
        // Popup menus
        std::vector<PopupItem> items;
        int x = 0, y = 0;
        PopupAlign align = PopupAlign::TopLeft;
        // The outcome of dialogs, popups and the chooser: whether something was chosen, and what.
        bool chosen = false;
        QString path;
        int filterIndex = 0;
        int command = 0;
        int albumCount = 0;
        bool scripted = false;  // the outcome came from a queue, not from the empty-queue default
    };

    struct FileAnswer {
        QString path;
        int filterIndex = 1;
    };

    // Queues, consumed in order by the calls of their kind.
    void QueueAnswer(Answer answer) { m_answers.push_back(answer); }
    // An empty path cancels that dialog.
    void QueueOpenFile(const QString& path, int filterIndex = 1) {
        m_openFiles.push_back({path, filterIndex});
    }
    void QueueSaveFile(const QString& path, int filterIndex = 1) {
        m_saveFiles.push_back({path, filterIndex});
    }
    void QueuePopupCommand(int command) { m_popupCommands.push_back(command); }   // 0 closes without choice
    void QueueAlbum(const QString& albumPath) { m_albums.push_back(albumPath); }  // "" closes the chooser
    void SetAlbumCount(int count) { m_albumCount = count; }  // what CountAlbums says; 0 until set

    const std::vector<Call>& calls() const { return m_calls; }
    std::vector<Call> callsOf(Kind kind) const;
    const QStringList& errors() const { return m_errors; }
    int waitCursorDepth() const { return m_waitDepth; }
    // Answers still queued: a test that expected every one to be asked can check for none left.
    size_t pendingAnswers() const;
    void Clear();

    Answer MessageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool OpenFileDialog(const FileDialogOptions& options, QString& path, int& filterIndex) override;
    bool SaveFileDialog(const FileDialogOptions& options, QString& path, int& filterIndex) override;
    int TrackPopupMenu(const std::vector<PopupItem>& items, int x, int y,
                       PopupAlign align = PopupAlign::TopLeft) override;
    int CountAlbums() override;
    bool ChooseAlbum(QString& albumPath) override;

private:
    bool FileDialog(Kind kind, const FileDialogOptions& options, std::deque<FileAnswer>& queue, QString& path,
                    int& filterIndex);

    std::vector<Call> m_calls;
    QStringList m_errors;
    std::deque<Answer> m_answers;
    std::deque<FileAnswer> m_openFiles, m_saveFiles;
    std::deque<int> m_popupCommands;
    std::deque<QString> m_albums;
    int m_albumCount = 0;
    int m_waitDepth = 0;
};

}  // namespace platform::ui
