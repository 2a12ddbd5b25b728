#pragma once

#include <QWidget>
#include <functional>

#include "platform/ui/UiServices.h"

namespace platform {

// The ui services shown as real windows.
class QtUi : public ui::UiServices {
public:
    // `owner` gives the window that dialogs are modal to; it may change as windows come and go.
    using OwnerFn = std::function<QWidget*()>;
    using ChooseAlbumFn = std::function<bool(QString&)>;
    using CountAlbumsFn = std::function<int()>;

    QtUi(QString programName, OwnerFn owner);

    // Until this is called, CountAlbums gives 0 and ChooseAlbum returns false without touching its
    // argument.
    void SetAlbumChooser(CountAlbumsFn count, ChooseAlbumFn choose) {
        countAlbums_ = std::move(count);
        chooseAlbum_ = std::move(choose);
    }

    ui::Answer MessageBox(const QString& text, const QString& caption, ui::Buttons buttons,
                          ui::Icon icon) override;
    ui::Answer AskWithChoice(const QString& text, const QString& yesText, const QString& noText,
                             const QString& checkText, bool& checked) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool OpenFileDialog(const ui::FileDialogOptions& options, QString& path, int& filterIndex) override;
    bool SaveFileDialog(const ui::FileDialogOptions& options, QString& path, int& filterIndex) override;
    int TrackPopupMenu(const std::vector<ui::PopupItem>& items, int x, int y, ui::PopupAlign align) override;
    bool ChooseFolder(const ui::FolderDialogOptions& options, QString& folderPath, bool& recursive) override;
    int CountAlbums() override { return countAlbums_ ? countAlbums_() : 0; }
    bool ChooseAlbum(QString& albumPath) override { return chooseAlbum_ && chooseAlbum_(albumPath); }

private:
    bool RunFileDialog(bool save, const ui::FileDialogOptions& options, QString& path, int& filterIndex);

    QString programName_;
    // May be empty or return null; a dialog then has no parent window.
    OwnerFn owner_;
    ChooseAlbumFn chooseAlbum_;
    CountAlbumsFn countAlbums_;
    // BeginWaitCursor calls not yet matched by an EndWaitCursor; never below 0.
    int waitDepth_ = 0;
};

}  // namespace platform
