#pragma once

#include <QPointer>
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

    QtUi(QString programName, OwnerFn owner);

    void SetChooseAlbum(ChooseAlbumFn chooser) { chooseAlbum_ = std::move(chooser); }

    ui::Answer MessageBox(const QString& text, const QString& caption, ui::Buttons buttons,
                          ui::Icon icon) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    bool GetOpenFileName(const QString& filter, const QString& initialFolder, QString& path) override;
    bool GetSaveFileName(const QString& filter, const QString& defaultExtension, const QString& initialPath,
                         QString& path, int& filterIndex) override;
    int TrackPopupMenu(const std::vector<ui::PopupItem>& items, int x, int y) override;
    bool ChooseAlbum(QString& albumPath) override;

    // The device's "Name (*.a)|*.a|Other (*.*)|*.*||" as Qt's "Name (*.a);;Other (*)".
    static QString QtFilter(const QString& deviceFilter);

private:
    QString programName_;
    OwnerFn owner_;
    ChooseAlbumFn chooseAlbum_;
    int waitDepth_ = 0;
};

}  // namespace platform
