#include "platform/ui/UiServices.h"

#include <atomic>
#include <thread>

#include "platform/Logging.h"

namespace platform::ui {

std::vector<Answer> AnswersOf(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return {Answer::Ok};
        case Buttons::OkCancel:
            return {Answer::Ok, Answer::Cancel};
        case Buttons::YesNo:
            return {Answer::Yes, Answer::No};
        case Buttons::NoYes:
            return {Answer::No, Answer::Yes};
        case Buttons::YesNoCancel:
        case Buttons::SaveDiscardCancel:
        case Buttons::SaveAllDiscardCancel:
            return {Answer::Yes, Answer::No, Answer::Cancel};
        case Buttons::RetryCancel:
            return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::Ok};
}

Answer DismissAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::NoYes:
            return Answer::No;
        default:
            return Answer::Cancel;
    }
}

Answer UiServices::AskWithChoice(const QString& text, const QString&, const QString&, const QString&, bool&) {
    return MessageBox(text, QString(), Buttons::YesNoCancel, Icon::Question);
}

bool UiServices::GetOpenFileName(const QString& filter, const QString& initialFolder, QString& path) {
    FileDialogOptions options;
    options.filter = filter;
    options.initialFolder = initialFolder;
    // The dialog call needs a place for the index, but this short form does not report it.
    int filterIndex = 1;
    return OpenFileDialog(options, path, filterIndex);
}

bool UiServices::GetSaveFileName(const QString& filter, const QString& defaultExtension,
                                 const QString& initialPath, QString& path, int& filterIndex) {
    FileDialogOptions options;
    options.filter = filter;
    options.defaultExtension = defaultExtension;
    // "\Pics\a.jpg" splits at 5 into folder "\Pics" and name "a.jpg". Without a backslash the
    // index is -1, so mid(0) takes the whole text as the name and the folder stays empty.
    const qsizetype slash = initialPath.lastIndexOf(u'\\');
    options.initialName = initialPath.mid(slash + 1);
    if (slash >= 0) options.initialFolder = initialPath.left(slash);
    options.mustExist = false;
    return SaveFileDialog(options, path, filterIndex);
}

WaitCursor::WaitCursor() {
    Ui().BeginWaitCursor();
}
// Ui() is asked again here, so the services must not be switched during the object's lifetime, or
// begin and end go to different ones.
WaitCursor::~WaitCursor() {
    Ui().EndWaitCursor();
}

namespace {
// Without a person to ask, every question is dismissed: nothing destructive happens by default.
class DefaultUi : public UiServices {
public:
    Answer MessageBox(const QString&, const QString&, Buttons b, Icon) override { return DismissAnswer(b); }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool OpenFileDialog(const FileDialogOptions&, QString&, int&) override { return false; }
    bool SaveFileDialog(const FileDialogOptions&, QString&, int&) override { return false; }
    int TrackPopupMenu(const std::vector<PopupItem>&, int, int, PopupAlign) override { return 0; }
    int CountAlbums() override { return 0; }
    bool ChooseAlbum(QString&) override { return false; }
};

std::atomic<UiServices*> g_ui{nullptr};
// The thread that set the services: the interface thread. Windows may only be shown from it.
std::atomic<std::thread::id> g_uiThread;
std::atomic<bool> g_offThreadLogged{false};
}  // namespace

UiServices& Ui() {
    static DefaultUi fallback;
    UiServices* const ui = g_ui.load();
    if (ui && std::this_thread::get_id() != g_uiThread.load()) {
        // A worker that asks for a window gets the silent fallback: a box shown off the interface
        // thread would crash. Workers return failure codes instead; this only catches a mistake.
        if (!g_offThreadLogged.exchange(true))
            qCWarning(lcApp, "a worker thread asked for the ui services; nothing is shown");
        return fallback;
    }
    return ui ? *ui : fallback;
}

void SetUi(UiServices* services) {
    g_uiThread = std::this_thread::get_id();
    g_ui = services;
}

}  // namespace platform::ui
