#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "album/AlbumFrame.h"
#include "app/CommandTarget.h"
#include "app/frame/FrameView.h"
#include "res/CommandIds.h"

class COvViewDoc;
class QMenu;
class QMenuBar;
class QToolButton;

namespace app {

class FullScreenChrome;

class CViewerApp;
class CommandActions;
class PictureViewMouse;
class WindowTitleView;
class EditCommandState;
class CCommandBar;
class CPlainToolBar;
class CPopupButton;
class ViewPane;
class FrameViewHost;
class SlideShowControl;
class StatusLine;
struct StripJumpTarget;
class StatusLineView;

// The main window: the shown view over the mode toolbar over the menu bar, as on the device. It owns
// the views of the one album, keeps the View menu's check marks, and handles the viewing commands.
class CMainFrame : public QWidget, public AlbumFrame, public CommandTarget {
    Q_OBJECT
public:
    CMainFrame(CViewerApp& app, COvViewDoc& album);
    ~CMainFrame() override;

    // The route of a command: shown view, album, frame, application.
    void ExecuteCommand(int command);
    bool OnCommand(int command) override;

    // AlbumFrame
    bool GetActiveViewClientSize(int& width, int& height) const override;
    // What the picture views place the picture in: the shown view less a strip below the picture.
    QSize PictureArea() const;
    void LeaveFullScreenChrome();
    void SteppedZoom();
    bool HasOrganizerWindow() const override;
    void CreateExtraViews(COvViewDoc& album) override;
    void ShowStripToolbar() override;
    void HideToolbars() override;

    void HandleKey(int deviceKey);

    void SwitchViewMode(int target);
    void ResetViewState();
    void StartSlideShow();
    void EndSlideShow();
    void ZoomIn();
    void ZoomOut();
    void ShowSortMenu();
    void ShowActionMenu();
    void SetCropButton(bool down);
    // The platform's help command (F1).
    void OnHelp();
    // The presentation and zoom steps of the view commands (ViewCommands.cpp).
    void ToggleFullScreen();
    void ToggleInfo();
    void ToggleToolbar(bool fromMenu);
    void ToggleStatusLine();
    void SelectZoomMode(int command);
    void StripJumpAfterPause(int command);
    // A strip glide under way ends at its target, and the jumps waiting out their pause are made at
    // once, so that what comes next acts on the picture they were bringing in.
    void SettleStrip();

    // The application's idle step: the film strip's idle work.
    bool RunIdleWork(long count);
    // True while a strip jump waits out its pause or a view animates.
    bool HasPendingWork() const;

    // State for scripts and tests.
    bool IsFullScreen() const { return m_fullScreen; }
    bool IsToolbarShown() const { return m_showToolbar; }
    bool IsChecked(int command) const;
    QWidget* ShownView() const;
    // The view of a mode; null while the frame has none.
    platform::ViewWidget* ModeView(int mode) const { return ViewOfMode(mode).widget; }
    QWidget* VisibleModeToolbar() const;
    CCommandBar* CommandBar() const { return m_commandBar; }
    // The menus of the bar a user opens, in its order: the desktop's menu bar or the device's bottom
    // bar's drop-downs.
    std::vector<QMenu*> MenuBarMenus() const;
    // Whether the desktop's menu bar shows; false on the device, which has none.
    bool MenuBarShown() const;
    // The desktop's status line; null in the device's presentation.
    StatusLine* Status() const { return m_status; }
    CommandActions& Actions() { return *m_actions; }
    const CommandActions& Actions() const { return *m_actions; }
    const SlideShowControl& SlideShow() const { return *m_slideShow; }
    COvViewDoc& Album() { return m_album; }
    const COvViewDoc& Album() const { return m_album; }

    uint32_t m_viewMode = res::ID_VIEW_FILM_STRIP;
    bool m_showToolbar = true;
    bool m_showInfo = true;
    bool m_fullScreen = false;

signals:
    // Any input, repaint or timer of the views, and every command: the idle work may run again.
    void activity();
    // The window closed for good (after the save question).
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    FrameView& ViewOfMode(int mode);
    const FrameView& ViewOfMode(int mode) const;
    CPlainToolBar* ToolbarOf(int mode) const;
    void AddView(int mode, FrameView view);
    void ShowModeToolbar(int mode);
    void UncheckViewItems();
    void ApplyFullScreen();
    void LeaveFullScreen();
    void RecalcLayout();
    // Where a strip jump goes from the current picture; false outside the strip modes.
    bool JumpTarget(int command, StripJumpTarget& target) const;
    QPoint DeviceScreenToGlobal(QPoint devicePoint) const;

    CViewerApp& m_app;
    COvViewDoc& m_album;
    std::unique_ptr<FrameViewHost> m_viewHost;
    std::unique_ptr<SlideShowControl> m_slideShow;
    std::unique_ptr<WindowTitleView> m_titleView;
    std::unique_ptr<EditCommandState> m_editState;
    CommandActions* m_actions = nullptr;
    ViewPane* m_pane = nullptr;
    CCommandBar* m_commandBar = nullptr;
    CPlainToolBar* m_stripBar = nullptr;
    CPlainToolBar* m_editBar = nullptr;
    CPlainToolBar* m_organizerBar = nullptr;
    CPopupButton* m_sortButton = nullptr;
    StatusLine* m_status = nullptr;
    std::unique_ptr<StatusLineView> m_statusView;
    QMenuBar* m_menuBar = nullptr;
    FullScreenChrome* m_fullScreenChrome = nullptr;  // the desktop's: only the picture

    FrameView m_filmStripView, m_miniStripView, m_thumbnailsView, m_editView, m_organizerView;
    FrameView m_none;
    struct PendingJump {
        uint32_t ticket;
        int command;
    };
    std::deque<PendingJump> m_pendingJumps;  // oldest first
    uint32_t m_nextJumpTicket = 0;
    PictureViewMouse* m_pictureMouse = nullptr;  // wheel and double click of the picture views
};

}  // namespace app
