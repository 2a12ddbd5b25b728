#include "app/frame/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "app/frame/BarStyle.h"
#include "app/commands/DroppedFiles.h"
#include "app/frame/CommandActions.h"
#include "app/frame/CommandBar.h"
#include "app/frame/DesktopInput.h"
#include "app/frame/FullScreenChrome.h"
#include "app/frame/EditCommandState.h"
#include "app/frame/FrameChrome.h"
#include "app/frame/FrameViewHost.h"
#include "app/frame/MenuButton.h"
#include "app/frame/PlainToolBar.h"
#include "app/frame/PopupButton.h"
#include "app/frame/SlideShowControl.h"
#include "app/frame/StatusLine.h"
#include "app/frame/StatusLineView.h"
#include "app/frame/StripJump.h"
#include "app/frame/ViewFactory.h"
#include "core/colour/ColourTransform.h"
#include "app/frame/ViewModes.h"
#include "app/frame/ViewPane.h"
#include "app/frame/WindowSize.h"
#include "app/frame/WindowTitle.h"
#include "app/frame/Zoom.h"
#include "dialogs/HelpLink.h"
#include "platform/Keys.h"
#include "platform/fs/DevicePaths.h"
#include "platform/Presentation.h"
#include "platform/qt/FileDrops.h"
#include "platform/shell/SendFile.h"
#include "platform/Logging.h"
#include "platform/qt/ViewWidget.h"
#include "platform/ui/UiServices.h"
#include "res/Menus.h"
#include "res/Strings.h"
#include "res/Toolbars.h"
#include "views/IdleWork.h"

namespace app {

namespace {

const int kViewItems[] = {res::ID_VIEW_FULL_SCREEN, res::ID_VIEW_INFO,       res::ID_VIEW_TOOLBAR,
                          res::ID_VIEW_FILM_STRIP,  res::ID_VIEW_MINI_STRIP, res::ID_VIEW_ORGANIZER,
                          res::ID_VIEW_THUMBNAILS,  res::ID_VIEW_EDIT};
const std::vector<int> kZoomItems = {res::ID_ZOOM_50,        res::ID_ZOOM_75,  res::ID_ZOOM_100,
                                     res::ID_ZOOM_125,       res::ID_ZOOM_150, res::ID_ZOOM_FIT_SCREEN,
                                     res::ID_ZOOM_FIT_HEIGHT};
// The device's task bar above the frame in normal presentation; its screen points are offset by it.
constexpr int kTaskBarHeight = 26;
constexpr int kStripJumpPauseMs = 200;
constexpr int kCropHint = 62809;  // "Drag to choose the part to keep; Enter crops"

}  // namespace

CMainFrame::CMainFrame(CViewerApp& app, COvViewDoc& album)
    : QWidget(nullptr),
      m_app(app),
      m_album(album),
      m_viewHost(std::make_unique<FrameViewHost>(*this, app)),
      m_slideShow(std::make_unique<SlideShowControl>(*m_viewHost)) {
    setWindowTitle(app.DocumentString(0));
    m_titleView = std::make_unique<WindowTitleView>(album, *this);
    platform::FileDrops::Install(
        *this, [&app](const QString& host) { app.OnOpenRequest(platform::fs::CommandLineFromArgument(host)); },
        platform::Presentation::Current().Rules().dropsJoinAlbum
            ? platform::FileDrops::Join([&app, &album](const QStringList& hosts) { JoinDroppedPaths(app, album, hosts); })
            : nullptr);
    setAttribute(Qt::WA_DeleteOnClose, false);
    const FrameChrome& chrome = CurrentFrameChrome();
    m_actions = new CommandActions(this, [this](int command) { ExecuteCommand(command); }, chrome.shortcuts());
    m_editState = std::make_unique<EditCommandState>(album, *m_actions);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window may be narrower than the bars' buttons; they are cut at the right, as on the device.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_pane = new ViewPane(this);
    // On a desktop the view changes size far more than the device's did: the fitted zooms follow it.
    connect(m_pane, &ViewPane::resized, this, [this] {
        if (m_album.m_zoomMode != COvViewDoc::kZoomFitScreen &&
            m_album.m_zoomMode != COvViewDoc::kZoomFitHeight)
            return;
        m_album.UpdateZoom();
        m_album.UpdateAllViews();
    });

    // The menus, then the View checks and the zoom radio mark.
    if (chrome.menuBarOnTop) {
        m_menuBar = new QMenuBar(this);
        for (const res::MenuItem& popup : chrome.menuBar()) m_menuBar->addMenu(m_actions->BuildMenu(popup, m_menuBar));
        layout->setMenuBar(m_menuBar);
        // Beam only where a program can beam; looked up again each time the menu opens.
        if (QMenu* file = SubMenuHolding(*m_menuBar, res::ID_BEAM)) {
            const auto beamShown = [this] {
                m_actions->Get(res::ID_BEAM)->setVisible(platform::shell::CanSend(platform::shell::SendKind::Beam));
            };
            beamShown();
            connect(file, &QMenu::aboutToShow, this, beamShown);
        }
    } else {
        m_commandBar = new CCommandBar(res::MainMenuBar(), *m_actions, this);
        m_actions->MakeCheckable(res::ID_TOOLBAR_BUTTON, true, true);
    }
    m_fullScreen = false;
    m_showToolbar = true;
    m_showInfo = true;
    for (int item : kViewItems) m_actions->MakeCheckable(item, false);
    m_actions->SetChecked(res::ID_VIEW_TOOLBAR, true);
    m_actions->SetChecked(res::ID_VIEW_INFO, true);
    m_actions->SetChecked(res::ID_VIEW_FILM_STRIP, true);
    m_actions->MakeRadioGroup(kZoomItems, res::ID_ZOOM_FIT_SCREEN);
    m_actions->MakeRadioGroup(ThumbnailSizeCommands(), ThumbnailSizeCommand(app.m_settings.ThumbnailSize()));
    m_actions->MakeRadioGroup({res::ID_SLIDE_SHOW_IN_ORDER, res::ID_SLIDE_SHOW_RANDOM},
                              app.m_settings.slideShowRandom ? res::ID_SLIDE_SHOW_RANDOM : res::ID_SLIDE_SHOW_IN_ORDER);
    m_actions->MakeRadioGroup({res::ID_SHOW_ALL_RATINGS, res::ID_SHOW_ALL_RATINGS + 1, res::ID_SHOW_ALL_RATINGS + 2,
                               res::ID_SHOW_ALL_RATINGS + 3, res::ID_SHOW_ALL_RATINGS + 4, res::ID_SHOW_RATED_5},
                              res::ID_SHOW_ALL_RATINGS);

    const auto barOf = [&](const res::Toolbar& toolbar, const char* name) {
        const QSize icons = chrome.toolbarIconSide ? QSize(chrome.toolbarIconSide, chrome.toolbarIconSide)
                                                   : QSize(toolbar.imageWidth, toolbar.imageHeight);
        auto* bar = new CPlainToolBar(toolbar, *m_actions, QLatin1String(name), icons, chrome.toolbarHeight, this);
        if (chrome.arrowsOnToolbar) bar->AddButtons({res::ID_PREVIOUS_PICTURE, res::ID_NEXT_PICTURE});
        return bar;
    };
    m_editBar = barOf(res::EditToolbar(), "editBar");
    m_organizerBar = barOf(res::OrganizerToolbar(), "organizerBar");
    m_stripBar = barOf(res::StripToolbar(), "stripBar");
    m_actions->SetChecked(res::ID_CROP, false);
    if (chrome.menuBarOnTop) {
        // A menu button opening the View menu's own Sort By.
        m_organizerBar->AddRightWidget(MakeMenuButton(res::LoadString(res::kSortButton.captionId),
                                                      SubMenuHolding(*m_menuBar, res::ID_SORT_NAME), m_organizerBar));
    } else {
        m_sortButton = new CPopupButton(res::LoadString(res::kSortButton.captionId), res::kSortButton.childId,
                                        m_organizerBar);
        m_organizerBar->AddRightWidget(m_sortButton);
        connect(m_sortButton, &CPopupButton::clicked, this, [this](int id) {
            if (id == res::kSortButton.childId) ShowSortMenu();
        });
    }
    if (chrome.toolbarAbovePane) {
        for (CPlainToolBar* bar : {m_stripBar, m_editBar, m_organizerBar}) layout->addWidget(bar);
        layout->addWidget(m_pane, 1);
    } else {
        layout->addWidget(m_pane, 1);
        for (CPlainToolBar* bar : {m_stripBar, m_editBar, m_organizerBar}) layout->addWidget(bar);
    }
    for (CPlainToolBar* bar : {m_stripBar, m_editBar, m_organizerBar}) bar->hide();
    if (m_commandBar) layout->addWidget(m_commandBar);
    if (chrome.statusLine) {
        m_status = new StatusLine(this);
        layout->addWidget(m_status);
        m_statusView = std::make_unique<StatusLineView>(album, *m_status);
        m_actions->MakeCheckable(res::ID_VIEW_STATUS_BAR, true);
        m_actions->MakeCheckable(res::ID_COLOUR_MANAGEMENT, colour::Enabled());
    }
    m_viewMode = res::ID_VIEW_FILM_STRIP;
    if (chrome.fullScreenPictureOnly) {
        m_fullScreenChrome = new FullScreenChrome(*this, [this](bool screenOnly, bool stripShown) {
            for (int mode : {res::ID_VIEW_FILM_STRIP, res::ID_VIEW_MINI_STRIP})
                if (const FrameView& view = ViewOfMode(mode); view.screenOnly) view.screenOnly(screenOnly, stripShown);
        });
        m_fullScreenChrome->SetBars([this] {
            return std::vector<QWidget*>{m_menuBar, m_stripBar, m_editBar, m_organizerBar, m_status};
        });
    }

    AddView(res::ID_VIEW_FILM_STRIP, CreateFrameView(res::ID_VIEW_FILM_STRIP, m_album, *m_viewHost, m_pane));
    if (m_filmStripView) {
        m_filmStripView.widget->SetChildId(kMainPaneId);
        m_filmStripView.widget->show();
        m_filmStripView.widget->setFocus();  // the keys go to the shown view
    }
    PlaceMainWindow(*this);
}

// Defined here, where the types held by unique_ptr are complete, as deleting them requires.
CMainFrame::~CMainFrame() = default;

void CMainFrame::AddView(int mode, FrameView view) {
    if (!view) return;
    view.widget->SetChildId(HiddenChildIdOfMode(mode));
    view.widget->hide();
    connect(view.widget, &platform::ViewWidget::activity, this, &CMainFrame::activity);
    // A picture decoded or drawn anew changes what the status line tells of it.
    if (m_statusView) connect(view.widget, &platform::ViewWidget::activity, this, [this] { m_statusView->OnUpdate(nullptr); });
    if (mode == res::ID_VIEW_FILM_STRIP || mode == res::ID_VIEW_MINI_STRIP || mode == res::ID_VIEW_EDIT) {
        if (!m_pictureMouse)
            m_pictureMouse = new PictureViewMouse(
                [this](int command) { ExecuteCommand(command); },
                [this](bool in, QPoint p, QSize) {
                    if (ZoomAbout(m_album, in, p, PictureArea())) SteppedZoom();
                }, this);
        view.widget->installEventFilter(m_pictureMouse);
    }
    ViewOfMode(mode) = std::move(view);
}

// Returns the slot itself, so AddView can fill it. An unknown mode gets m_none, which must stay
// empty for callers to see that there is no such view.
FrameView& CMainFrame::ViewOfMode(int mode) {
    switch (mode) {
        case res::ID_VIEW_FILM_STRIP:
            return m_filmStripView;
        case res::ID_VIEW_MINI_STRIP:
            return m_miniStripView;
        case res::ID_VIEW_THUMBNAILS:
            return m_thumbnailsView;
        case res::ID_VIEW_EDIT:
            return m_editView;
        case res::ID_VIEW_ORGANIZER:
            return m_organizerView;
        default:
            return m_none;
    }
}

const FrameView& CMainFrame::ViewOfMode(int mode) const {
    return const_cast<CMainFrame*>(this)->ViewOfMode(mode);
}

CPlainToolBar* CMainFrame::ToolbarOf(int mode) const {
    switch (ToolbarOfMode(mode)) {
        case ModeToolbar::Edit:
            return m_editBar;
        case ModeToolbar::Organizer:
            return m_organizerBar;
        default:
            return m_stripBar;
    }
}

// Goes by the child id and neither by m_viewMode nor by visibility, so it gives the right view
// even in the middle of a switch, when the mode is not stored yet. Null means that no view holds
// the main id.
QWidget* CMainFrame::ShownView() const {
    for (int mode : {res::ID_VIEW_FILM_STRIP, res::ID_VIEW_MINI_STRIP, res::ID_VIEW_THUMBNAILS,
                     res::ID_VIEW_EDIT, res::ID_VIEW_ORGANIZER}) {
        const FrameView& view = ViewOfMode(mode);
        if (view && view.widget->ChildId() == kMainPaneId) return view.widget;
    }
    return nullptr;
}

// isHidden tells whether the bar itself was hidden; isVisible would also be false while the whole
// window is not on screen.
QWidget* CMainFrame::VisibleModeToolbar() const {
    for (CPlainToolBar* bar : {m_stripBar, m_editBar, m_organizerBar})
        if (!bar->isHidden()) return bar;
    return nullptr;
}

bool CMainFrame::MenuBarShown() const {
    return m_menuBar && !m_menuBar->isHidden();
}

std::vector<QMenu*> CMainFrame::MenuBarMenus() const {
    std::vector<QMenu*> menus;
    if (m_menuBar) {
        for (QAction* action : m_menuBar->actions())
            if (action->menu()) menus.push_back(action->menu());
    }
    if (m_commandBar)
        for (int i = 0; QToolButton* button = m_commandBar->DropDown(i); ++i) menus.push_back(button->menu());
    return menus;
}

bool CMainFrame::IsChecked(int command) const {
    return m_actions->IsChecked(command);
}

// --- the command route ---

void CMainFrame::ExecuteCommand(int command) {
    emit activity();
    SettleStrip();
    for (int mode : {res::ID_VIEW_FILM_STRIP, res::ID_VIEW_MINI_STRIP, res::ID_VIEW_THUMBNAILS,
                     res::ID_VIEW_EDIT, res::ID_VIEW_ORGANIZER}) {
        const FrameView& view = ViewOfMode(mode);
        if (view && view.widget->ChildId() == kMainPaneId) {
            if (view.onCommand && view.onCommand(command)) return;
            break;
        }
    }
    // The album takes the framework's save commands.
    if (command == res::ID_SAVE_ALBUM || command == res::ID_SAVE_ALBUM_AS) {
        // The device said nothing of a saved album; a status line tells it.
        if (m_album.DoSave(command == res::ID_SAVE_ALBUM_AS) && m_status)
            m_status->ShowMessage(res::LoadString(kAlbumSaved));
        return;
    }
    if (OnCommand(command)) return;
    m_app.OnCommand(command);
}

// True means the route ends here. A view mode command counts as handled even when the switch does
// nothing, so the application never gets to see it.
bool CMainFrame::OnCommand(int command) {
    if (IsViewModeCommand(command)) {
        SwitchViewMode(command);
        return true;
    }
    CommandContext context{m_app, *this, m_album};
    return FrameCommands().Run(command, context);
}

// --- album frame ---

bool CMainFrame::GetActiveViewClientSize(int& width, int& height) const {
    const QWidget* view = ShownView();
    if (!view) return false;
    width = view->width();
    height = view->height();
    for (int mode : {res::ID_VIEW_FILM_STRIP, res::ID_VIEW_MINI_STRIP}) {
        const FrameView& v = ViewOfMode(mode);
        if (v.widget != view || !v.pictureArea) continue;
        const QSize area = v.pictureArea();
        width = area.width();
        height = area.height();
    }
    return true;
}

bool CMainFrame::HasOrganizerWindow() const {
    return bool(m_organizerView);
}

void CMainFrame::CreateExtraViews(COvViewDoc& album) {
    // The reset comes first, so the film strip holds the main id before the other views are added
    // under their hidden ids.
    ResetViewState();
    for (int mode :
         {res::ID_VIEW_MINI_STRIP, res::ID_VIEW_THUMBNAILS, res::ID_VIEW_EDIT, res::ID_VIEW_ORGANIZER}) {
        // Views made earlier are kept and only empty slots are filled. A mode for which
        // CreateFrameView gives an empty view is tried again on the next call.
        if (!ViewOfMode(mode)) AddView(mode, CreateFrameView(mode, album, *m_viewHost, m_pane));
    }
    ShowStripToolbar();
}

// A new album shows the toolbar again. In a list mode that is the mode's own bar: the strip bar beside
// it would show two bars at once.
void CMainFrame::ShowStripToolbar() {
    CPlainToolBar* own = ToolbarOf(int(m_viewMode));
    for (CPlainToolBar* bar : {m_stripBar, m_editBar, m_organizerBar})
        if (bar != own) bar->hide();
    own->show();
    RecalcLayout();
}

void CMainFrame::HideToolbars() {
    if (!CurrentFrameChrome().hidesToolbarsBetweenAlbums) return;
    m_stripBar->hide();
    m_editBar->hide();
    m_organizerBar->hide();
    RecalcLayout();
}

// --- view state ---

void CMainFrame::UncheckViewItems() {
    for (int item : kViewItems) m_actions->SetChecked(item, false);
}

// Sets the fields and the marks back to the starting state: film strip, info and toolbar on, full
// screen off. It hides the edit and organizer bars when the mode changes but shows none;
// CreateExtraViews calls ShowStripToolbar afterwards for that.
void CMainFrame::ResetViewState() {
    UncheckViewItems();
    m_showToolbar = true;
    m_fullScreen = false;
    m_showInfo = true;
    m_actions->SetChecked(res::ID_VIEW_FILM_STRIP, true);
    m_actions->SetChecked(res::ID_VIEW_INFO, true);
    m_actions->SetChecked(res::ID_VIEW_TOOLBAR, true);
    // Moves only the mark, and the exclusive group clears the other zoom items. The album's zoom
    // mode is not touched here.
    m_actions->SetChecked(res::ID_ZOOM_FIT_SCREEN, true);
    m_actions->SetChecked(res::ID_TOOLBAR_BUTTON, true);
    // The shown view and the presentation follow the reset state, so that "Film Strip" afterwards is
    // not a no-op on another view and the window does not stay full screen unchecked.
    if (m_viewMode != res::ID_VIEW_FILM_STRIP && m_filmStripView) {
        // The same swap as a switch of modes: the shown view takes the id the film strip held, so no
        // two hidden views ever share one.
        if (auto* shown = static_cast<platform::ViewWidget*>(ShownView());
            shown && shown != m_filmStripView.widget) {
            shown->SetChildId(m_filmStripView.widget->ChildId());
            shown->hide();
        }
        m_filmStripView.widget->SetChildId(kMainPaneId);
        m_filmStripView.widget->show();
        m_filmStripView.widget->setFocus();
        m_editBar->hide();
        m_organizerBar->hide();
    }
    m_viewMode = res::ID_VIEW_FILM_STRIP;
    LeaveFullScreen();
    RecalcLayout();
}

void CMainFrame::SwitchViewMode(int target) {
    // Choosing the shown mode again needs no work: CommandActions has already put the mark back
    // that the click removed.
    if (int(m_viewMode) == target) return;
    FrameView& next = ViewOfMode(target);
    if (!next) return;  // that kind of view is not part of this build yet
    const int previous = int(m_viewMode);
    // The two views exchange ids. Going from film strip to edit, the strip takes edit's hidden id;
    // going on to mini strip, edit takes mini strip's. Back at the film strip, mini strip takes
    // the id the strip held, so each hidden view still has an id of its own.
    if (QWidget* active = ShownView(); active && active != next.widget) {
        static_cast<platform::ViewWidget*>(active)->SetChildId(next.widget->ChildId());
        active->hide();
    }
    next.widget->SetChildId(kMainPaneId);
    next.widget->show();
    next.widget->setFocus();
    m_actions->SetChecked(previous, false);
    m_actions->SetChecked(target, true);
    // A single picture mode is stored only at the end, so ViewMode() still reports the previous
    // mode during RecalcLayout and SetCurrent below. Any other mode holds from here on.
    if (!IsSinglePictureMode(target)) m_viewMode = uint32_t(target);
    if (m_showToolbar) {
        CPlainToolBar* own = ToolbarOf(target);
        for (CPlainToolBar* bar : {m_stripBar, m_editBar, m_organizerBar})
            if (bar != own) bar->hide();
        own->show();
    }
    if (m_fullScreen) ApplyFullScreen();
    RecalcLayout();
    // The current picture is set again only when coming from a mode that is not a single picture
    // one, and after the layout, when the view has its size.
    if (IsSinglePictureMode(target) && !IsSinglePictureMode(previous))
        m_album.SetCurrent(m_album.m_current, true);
    m_viewMode = uint32_t(target);
}

void CMainFrame::ApplyFullScreen() {
    m_actions->SetChecked(res::ID_VIEW_FULL_SCREEN, true);
    if (!isFullScreen()) setWindowState(windowState() | Qt::WindowFullScreen);
    if (m_fullScreenChrome) m_fullScreenChrome->Enter();
}

void CMainFrame::LeaveFullScreen() {
    m_actions->SetChecked(res::ID_VIEW_FULL_SCREEN, false);
    LeaveFullScreenChrome();
    if (isFullScreen()) setWindowState(windowState() & ~Qt::WindowFullScreen);
}

// The bars come back, of the tool bars only the shown view's: another view may have come meanwhile.
void CMainFrame::LeaveFullScreenChrome() {
    if (!m_fullScreenChrome || !m_fullScreenChrome->Active()) return;
    m_fullScreenChrome->Leave();
    CPlainToolBar* own = ToolbarOf(int(m_viewMode));
    for (CPlainToolBar* bar : {m_stripBar, m_editBar, m_organizerBar}) bar->setVisible(m_showToolbar && bar == own);
    RecalcLayout();
}

// Changing the window state also brings a changeEvent, which sets m_fullScreen and the mark once
// more from the window's actual state.
void CMainFrame::ToggleFullScreen() {
    m_fullScreen = !m_fullScreen;
    if (m_fullScreen)
        ApplyFullScreen();
    else
        LeaveFullScreen();
    RecalcLayout();
}

void CMainFrame::ToggleInfo() {
    m_showInfo = !m_showInfo;
    m_actions->SetChecked(res::ID_VIEW_INFO, m_showInfo);
    // The view asks its host for ShowInfo when it needs it, so a repaint is enough.
    if (auto* view = static_cast<platform::ViewWidget*>(ShownView())) view->Invalidate();
}

void CMainFrame::ToggleToolbar(bool fromMenu) {
    m_showToolbar = !m_showToolbar;
    m_actions->SetChecked(res::ID_VIEW_TOOLBAR, m_showToolbar);
    // The menu bar's button has changed its own state when it was the one pressed.
    if (fromMenu) m_actions->SetChecked(res::ID_TOOLBAR_BUTTON, m_showToolbar);
    // Only the current mode's bar changes. With the toolbar off, SwitchViewMode leaves the bars
    // alone, and turning it on again shows the bar of the mode chosen by then.
    ToolbarOf(int(m_viewMode))->setVisible(m_showToolbar);
    RecalcLayout();
}

void CMainFrame::ToggleStatusLine() {
    if (!m_status) return;
    m_status->setVisible(m_status->isHidden());
    m_actions->SetChecked(res::ID_VIEW_STATUS_BAR, !m_status->isHidden());
    RecalcLayout();
}

void CMainFrame::SetCropButton(bool down) {
    m_actions->SetChecked(res::ID_CROP, down);
    if (m_status) m_status->SetHint(down ? res::LoadString(kCropHint) : QString());
}

void CMainFrame::RecalcLayout() {
    // Activating the layout applies pending changes at once, so the pane has its new size before
    // its views are placed in it.
    if (QLayout* l = layout()) l->activate();
    m_pane->Relayout();
}

void CMainFrame::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // The window manager may leave full screen by itself (its own key, a title bar): the state and the
    // check mark follow the window, not only our own command.
    m_fullScreen = isFullScreen();
    m_actions->SetChecked(res::ID_VIEW_FULL_SCREEN, m_fullScreen);
    if (!m_fullScreen) LeaveFullScreenChrome();
    RecalcLayout();
}

// --- slide show ---

void CMainFrame::StartSlideShow() {
    const SlideShowOptions options =
        SlideShowControl::OptionsFrom(m_app.m_settings, m_app.MaxPictureWidth(), m_app.MaxPictureHeight());
    // Start may give null, and then there is no view whose activity could be passed on.
    if (CSlideShowView* show = m_slideShow->Start(m_album, options, screen()))
        connect(show, &platform::ViewWidget::activity, this, &CMainFrame::activity);
}

void CMainFrame::EndSlideShow() {
    m_slideShow->Ended();
    // An edited picture keeps its edit through a show.
    ReleaseUneditedPictures(m_album);
    // Slides rated below View > Show Only Rated during the show leave the views now.
    if (m_album.MinRating() > 0) m_album.ApplyRatingFilter();
    if (m_fullScreen) ApplyFullScreen();
    activateWindow();
    if (auto* view = static_cast<platform::ViewWidget*>(ShownView())) {
        view->setFocus();
        view->Invalidate();
    }
    emit activity();
}

// --- zoom and navigation ---

void CMainFrame::SelectZoomMode(int command) {
    m_actions->SetChecked(command, true);
    if (command == res::ID_ZOOM_100 && CurrentZoomRange().actualSizeKeepsCentre && ShownView()) {
        const QSize area = PictureArea();
        ZoomKeeping(m_album, 1.0f, QPoint(area.width() / 2, area.height() / 2), area);
        m_album.m_zoomMode = command;
        return;
    }
    m_album.m_zoomMode = command;
    m_album.UpdateZoom();
    m_album.UpdateAllViews();
}

QSize CMainFrame::PictureArea() const {
    int w = 0, h = 0;
    return GetActiveViewClientSize(w, h) ? QSize(w, h) : QSize();
}

void CMainFrame::ZoomIn() {
    float factor = m_album.m_zoomFactor;
    if (!ZoomedIn(factor)) return;
    m_album.SetPan(0, 0);
    m_album.SetZoomFactor(factor);
    SteppedZoom();
    m_album.UpdateAllViews();
}

void CMainFrame::ZoomOut() {
    float factor = m_album.m_zoomFactor;
    if (!ZoomedOut(factor)) return;
    m_album.SetPan(0, 0);
    m_album.SetZoomFactor(factor);
    SteppedZoom();
    m_album.UpdateAllViews();
}

// A stepped zoom is none of the Zoom items: the desktop's menu marks none of them then.
void CMainFrame::SteppedZoom() {
    if (m_menuBar) m_actions->ClearRadioGroup(res::ID_ZOOM_100);
}

// The pause lets the button show its press before the strip starts to glide; the event loop runs
// meanwhile.
void CMainFrame::StripJumpAfterPause(int command) {
    const uint32_t ticket = m_nextJumpTicket++;
    m_pendingJumps.push_back({ticket, command});
    QTimer::singleShot(kStripJumpPauseMs, this, [this, ticket] {
        // Settled meanwhile: the jump has been made already.
        if (m_pendingJumps.empty() || m_pendingJumps.front().ticket != ticket) return;
        const int command = m_pendingJumps.front().command;
        m_pendingJumps.pop_front();
        emit activity();
        StripJumpTarget target;
        if (!JumpTarget(command, target)) return;
        ViewOfMode(int(m_viewMode)).scrollToPicture(target.index, target.speed);
    });
}

bool CMainFrame::JumpTarget(int command, StripJumpTarget& target) const {
    if (!IsStripMode(int(m_viewMode)) || !ViewOfMode(int(m_viewMode)).scrollToPicture) return false;
    return StripJump(command, m_album.m_current, m_album.GetPictureCount(), m_viewMode == res::ID_VIEW_MINI_STRIP,
                     target);
}

void CMainFrame::SettleStrip() {
    for (int mode : {res::ID_VIEW_FILM_STRIP, res::ID_VIEW_MINI_STRIP}) {
        const FrameView& view = ViewOfMode(mode);
        if (view && view.endGlide) view.endGlide();
    }
    while (!m_pendingJumps.empty()) {
        const int command = m_pendingJumps.front().command;
        m_pendingJumps.pop_front();
        StripJumpTarget target;
        if (JumpTarget(command, target) && target.index != m_album.m_current) m_album.SetCurrent(target.index, true);
    }
}

bool CMainFrame::HasPendingWork() const {
    if (!m_pendingJumps.empty() || m_slideShow->IsRunning()) return true;
    for (int mode : {res::ID_VIEW_FILM_STRIP, res::ID_VIEW_MINI_STRIP, res::ID_VIEW_THUMBNAILS,
                     res::ID_VIEW_EDIT, res::ID_VIEW_ORGANIZER}) {
        const FrameView& view = ViewOfMode(mode);
        if (view && view.busy && view.busy()) return true;
    }
    return false;
}

bool CMainFrame::RunIdleWork(long count) {
    // While a show runs, its next slide is the only work; the album's own waits until it ends.
    if (m_slideShow->IsRunning()) return m_slideShow->RunIdleWork();
    // The leading :: is needed: the member of the same name would otherwise hide the free
    // function.
    return ::RunIdleWork(count, &m_album, m_viewHost.get(), ShownView());
}

void CMainFrame::HandleKey(int deviceKey) {
    SettleStrip();
    switch (deviceKey) {
        case platform::kKeyReturn:
            ShowActionMenu();
            break;
        case platform::kKeyLeft:
            ExecuteCommand(res::ID_PREVIOUS_PICTURE);
            break;
        case platform::kKeyRight:
            ExecuteCommand(res::ID_NEXT_PICTURE);
            break;
        case platform::kKeyUp:
            ZoomIn();
            break;
        case platform::kKeyDown:
            ZoomOut();
            break;
        case platform::kKeyEscape:
            // As desktop viewers do; the device had no such key.
            if (m_fullScreen) ToggleFullScreen();
            break;
        default:
            break;
    }
}

void CMainFrame::keyPressEvent(QKeyEvent* event) {
    // A device key does not end the handler: the desktop keys are still tried, and without a
    // command there the base class gets the event.
    if (const int key = platform::DeviceKeyFromQt(event->key())) HandleKey(key);
    if (const int command = DesktopKeyCommand(event->key(), event->modifiers())) {
        ExecuteCommand(command);
        return;
    }
    QWidget::keyPressEvent(event);
}

// --- popups ---

// The device's screen had the task bar above the frame; its points are frame points below it.
QPoint CMainFrame::DeviceScreenToGlobal(QPoint devicePoint) const {
    // The menu point (30, 60) becomes frame point (30, 34) in normal presentation and stays (30,
    // 60) in full screen, where there is no task bar to subtract.
    const QPoint local = m_fullScreen ? devicePoint : devicePoint - QPoint(0, kTaskBarHeight);
    return mapToGlobal(local);
}

void CMainFrame::ShowSortMenu() {
    const res::Menu& menu = res::SortMenu();
    if (menu.popups.size() == 0 || !m_sortButton) return;
    // Over the Sort button, its bottom-right corner at the button's top-right one.
    const QPoint at = m_sortButton->mapToGlobal(QPoint(m_sortButton->width(), 0));
    const int command = platform::ui::Ui().TrackPopupMenu(res::ToPopupItems(menu.popups[0]), at.x(), at.y(),
                                                          platform::ui::PopupAlign::BottomRight);
    if (command) ExecuteCommand(command);
}

void CMainFrame::ShowActionMenu() {
    const res::Menu& menu = res::ActionMenu();
    if (menu.popups.size() == 0) return;
    const QPoint at = DeviceScreenToGlobal(QPoint(30, 60));
    const int command = platform::ui::Ui().TrackPopupMenu(res::ToPopupItems(menu.popups[0]), at.x(), at.y(),
                                                          platform::ui::PopupAlign::TopLeft);
    if (command) ExecuteCommand(command);
}

void CMainFrame::OnHelp() {
    dialogs::LaunchHelp(dialogs::MainWindowHelpAnchor(m_app.HasAlbum()));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_app.MayCloseAlbum()) {
        event->ignore();
        return;
    }
    RememberMainWindow(*this);
    event->accept();
    emit closed();
}

}  // namespace app
