#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform::ui {

// Message box buttons and icons as the device names them; answers are the button pressed. The two
// save questions of edited pictures answer Yes for Save (All), No for Discard.
// NoYes: Yes and No with No the default button, for a question whose safe answer is No.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, SaveDiscardCancel, SaveAllDiscardCancel, NoYes };
enum class Icon { None, Information, Question, Warning, Error };
enum class Answer { Ok, Cancel, Yes, No, Retry };

// The answers a box with those buttons can give, first (default) button first.
std::vector<Answer> AnswersOf(Buttons buttons);
// What closing the box without a button gives: Cancel where there is one, No for Yes/No, else Ok.
Answer DismissAnswer(Buttons buttons);

// One entry of a popup menu: a command, a separator (command 0, no children) or a sub-menu (children).
struct PopupItem {
    int command = 0;
    QString text;
    bool checked = false;
    bool enabled = true;
    std::vector<PopupItem> children;

    bool IsSeparator() const { return command == 0 && children.empty(); }
    bool IsSubMenu() const { return !children.empty(); }
};

// Which corner of the menu lies at the given point.
enum class PopupAlign { TopLeft, BottomRight };

// A file dialog request. `filter` is the device's form: "JPEG Files (*.jpg)|*.jpg|All Files (*.*)|*.*||"
// (see FileFilter.h). Paths are device paths.
struct FileDialogOptions {
    QString filter;
    QString defaultExtension;     // without the dot; added when the chosen name has no extension
    QString initialName;          // the file name field at the start: a name or patterns ("*.jpg;*.jpeg")
    QString initialFolder;        // empty: the dialog's own choice
    int filterIndex = 1;          // 1-based filter shown at the start
    bool mustExist = true;        // open: only an existing file can be chosen
    bool promptOverwrite = true;  // save: asks before replacing an existing file
};

// A folder window: starts in `initialFolder` (a device path; empty: the Pictures folder, else home),
// shows host paths, takes a typed path, offers the usual places and New Folder, and with
// `showRecursive` the Recursive box, set to `recursive` at the start.
struct FolderDialogOptions {
    QString caption;
    QString initialFolder;
    bool showRecursive = false;
    bool recursive = true;
    QString recursiveText;  // the box's text
};

// What the program asks of the user through the platform. One implementation shows real windows; the
// scripted one answers from a queue and records every call, so commands are testable without a person.
class UiServices {
public:
    virtual ~UiServices() = default;

    // An empty caption shows the program's name.
    virtual Answer MessageBox(const QString& text, const QString& caption, Buttons buttons, Icon icon) = 0;

    // A question with two buttons of its own, answering Yes and No, and Cancel, and a check box under
    // the text ("Do this every time") that starts and ends as `checked`. The fallback is a Yes/No/Cancel
    // box without the check box.
    virtual Answer AskWithChoice(const QString& text, const QString& yesText, const QString& noText,
                                 const QString& checkText, bool& checked);

    // Nested pairs show one busy cursor; the last End removes it.
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // False when the user cancels. `filterIndex` receives the 1-based index of the filter in use.
    virtual bool OpenFileDialog(const FileDialogOptions& options, QString& path, int& filterIndex) = 0;
    virtual bool SaveFileDialog(const FileDialogOptions& options, QString& path, int& filterIndex) = 0;

    // Shorter forms of the two dialogs.
    bool GetOpenFileName(const QString& filter, const QString& initialFolder, QString& path);
    bool GetSaveFileName(const QString& filter, const QString& defaultExtension, const QString& initialPath,
                         QString& path, int& filterIndex);

    // Tracks a popup menu with one corner at a point in screen coordinates; the chosen command, or 0
    // when the menu is closed without a choice. Modal: returns when the menu has closed.
    virtual int TrackPopupMenu(const std::vector<PopupItem>& items, int x, int y,
                               PopupAlign align = PopupAlign::TopLeft) = 0;

    // The shell's list of the album files ("*.alb") in all folders of the device. ChooseAlbum shows it
    // and gives the chosen album's device path, or false when it is closed without a choice.
    virtual int CountAlbums() = 0;
    virtual bool ChooseAlbum(QString& albumPath) = 0;

    // The chosen folder's device path and the Recursive box; false when the window is closed without
    // a choice. Services without such a window dismiss it.
    virtual bool ChooseFolder(const FolderDialogOptions& options, QString& folderPath, bool& recursive) {
        (void)options;
        (void)folderPath;
        (void)recursive;
        return false;
    }
};

// Shows the busy cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The process's ui services; a fallback that dismisses every question is in place until the program
// sets its own. SetUi(nullptr) returns to the fallback.
UiServices& Ui();
void SetUi(UiServices* services);

}  // namespace platform::ui
