#include "platform/ui/UiServices.h"

namespace platform::ui {

namespace {
// Answers every question with its first button until the program installs real services.
class DefaultUi : public UiServices {
public:
    Answer MessageBox(const QString&, const QString&, Buttons b, Icon) override {
        return b == Buttons::YesNo || b == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
    }
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    bool GetOpenFileName(const QString&, const QString&, QString&) override { return false; }
    bool GetSaveFileName(const QString&, const QString&, const QString&, QString&, int&) override {
        return false;
    }
    int TrackPopupMenu(const std::vector<PopupItem>&, int, int) override { return 0; }
    bool ChooseAlbum(QString&) override { return false; }
};

UiServices* g_ui = nullptr;
}  // namespace

UiServices& Ui() {
    static DefaultUi fallback;
    return g_ui ? *g_ui : fallback;
}

void SetUi(UiServices* services) { g_ui = services; }

}  // namespace platform::ui
