#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ui {

// Message box buttons and icons as the device names them; answers are the button pressed.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Question, Warning, Error };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct PopupItem {
    int command = 0;    // 0 for a separator
    QString text;
    bool checked = false;
    bool enabled = true;
};

// What the program asks of the user through the platform. One implementation shows real windows; the
// scripted one answers from a queue and records every call, so commands are testable without a person.
class UiServices {
public:
    virtual ~UiServices() = default;

    // An empty caption shows the program's name.
    virtual Answer MessageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) = 0;

    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // `filter` is the device's form: "JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||". Paths are device
    // paths. False when the user cancels.
    virtual bool GetOpenFileName(const QString& filter, const QString& initialFolder, QString& path) = 0;
    virtual bool GetSaveFileName(const QString& filter, const QString& defaultExtension,
                                 const QString& initialPath, QString& path, int& filterIndex) = 0;

    // Tracks a popup menu at a point in screen coordinates; the chosen command, or 0.
    virtual int TrackPopupMenu(const std::vector<PopupItem>& items, int x, int y) = 0;

    // The shell's list of album files; the chosen album's device path, or false when closed.
    virtual bool ChooseAlbum(QString& albumPath) = 0;
};

// The process's ui services; a scripted implementation is installed until the program sets its own.
UiServices& Ui();
void SetUi(UiServices* services);

}  // namespace platform::ui
