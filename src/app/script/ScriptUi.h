#pragma once

#include <QString>
#include <deque>

#include "platform/ui/UiServices.h"

namespace app {

// The ui services of a scripted run: every question takes the next queued answer when that answer
// fits it ("ok", "cancel", "yes", "no" for message boxes; a path for file dialogs and the album
// chooser, host or device form; a command number for popup menus). A question without a fitting
// answer is dismissed and the answer stays for the next one. Each question is logged on stderr.
class ScriptUi : public platform::ui::UiServices {
public:
    void Queue(const QString& answer) { m_answers.push_back(answer.trimmed()); }
    size_t Pending() const { return m_answers.size(); }

    platform::ui::Answer MessageBox(const QString& text, const QString& caption,
                                    platform::ui::Buttons buttons, platform::ui::Icon icon) override;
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

private:
    // The front answer as a device path, taken off the queue; false (and left there) when it is none.
    bool TakePath(QString& devicePath);

    std::deque<QString> m_answers;
};

}  // namespace app
