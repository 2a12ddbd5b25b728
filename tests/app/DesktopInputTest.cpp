#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QUrl>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "AppFixture.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/DesktopInput.h"
#include "app/frame/MainFrame.h"
#include "app/frame/WindowSize.h"
#include "core/Image.h"
#include "views/AlbumListCtrl.h"
#include "views/ThumbnailsView.h"
#include "platform/qt/ViewWidget.h"
#include "platform/Presentation.h"
#include "platform/ui/ScriptedUi.h"
#include "res/CommandIds.h"

using namespace app;

namespace {

// Holds an open album of three 640 × 480 pictures in a frame of 480 × 400, so that a picture at
// 100 % is larger than the view and can be panned.
class DesktopInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed before the viewer exists, so that a message box during start-up or opening
        // meets the script and not a person.
        platform::ui::SetUi(&ui);
        viewer = std::make_unique<CViewerApp>(QString());
        for (int i = 0; i < 3; ++i) box.WriteJpeg(QStringLiteral("Pics/p%1.jpg").arg(i), 640, 480);
        ASSERT_TRUE(viewer->OpenPicturePath(QStringLiteral("\\Pics\\p0.jpg"), false));
        frame = viewer->MainFrame();
        ASSERT_TRUE(frame);
        frame->resize(480, 400);
        view = frame->ShownView();
        ASSERT_TRUE(view);
    }
    void TearDown() override {
        // frame and view belong to the viewer's window and must not be used after this.
        viewer.reset();
        platform::ui::SetUi(nullptr);
    }
    COvViewDoc& Album() { return *viewer->Album(); }

    // Through the view, as a focused view gets it; what it does not take goes up to the frame.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(view, &press);
    }
    void Wheel(int delta, QPoint at = {100, 100}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The second QPoint is the angle, where 120 stands for one notch of a common wheel; the
        // pixel delta is left empty. A negative delta turns the wheel towards the user.
        QWheelEvent wheel(at, view->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &wheel);
    }

    apptest::Sandbox box;
    platform::ui::ScriptedUi ui;
    std::unique_ptr<CViewerApp> viewer;
    CMainFrame* frame = nullptr;
    QWidget* view = nullptr;
};

TEST(DesktopKeys, EachKeyAndItsCommand) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } cases[] = {
        {Qt::Key_Home, {}, res::ID_MOVE_FIRST},
        {Qt::Key_End, {}, res::ID_MOVE_LAST},
        {Qt::Key_Space, {}, res::ID_NEXT_PICTURE},
        {Qt::Key_Backspace, {}, res::ID_PREVIOUS_PICTURE},
        {Qt::Key_PageDown, {}, res::ID_SKIP_FORWARD},
        {Qt::Key_PageUp, {}, res::ID_SKIP_BACK},
        {Qt::Key_F11, {}, res::ID_VIEW_FULL_SCREEN},
        {Qt::Key_Escape, {}, 0},  // a device key: the frame's HandleKey
        {Qt::Key_Plus, Qt::KeypadModifier, res::ID_ZOOM_IN},
        {Qt::Key_Equal, {}, res::ID_ZOOM_IN},  // + without Shift
        {Qt::Key_Minus, {}, res::ID_ZOOM_OUT},
        {Qt::Key_0, {}, res::ID_RATE_0},  // the digits rate; Ctrl+0 is Actual Size, a shortcut
        {Qt::Key_5, {}, res::ID_RATE_5},
        {Qt::Key_6, {}, 0},
        {Qt::Key_0, Qt::ControlModifier, 0},
        {Qt::Key_Delete, {}, res::ID_DELETE_FILES},
        {Qt::Key_Delete, Qt::ControlModifier, 0},  // accelerators keep their modifiers
        {Qt::Key_Up, {}, 0},                       // the device's keys stay the frame's
        {Qt::Key_A, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopKeyCommand(c.key, c.modifiers), c.command) << std::hex << c.key;
}

TEST_F(DesktopInputTest, KeysReachTheFrameThroughTheView) {
    Key(Qt::Key_Space);
    EXPECT_EQ(Album().m_current, 1);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Album().m_current, 0);
    frame->ExecuteCommand(res::ID_ZOOM_100);  // Ctrl+0, a menu shortcut
    EXPECT_EQ(Album().m_zoomMode, res::ID_ZOOM_100);
    EXPECT_EQ(Album().m_zoomFactor, 1.0f);
    Key(Qt::Key_Plus);
    EXPECT_FLOAT_EQ(Album().m_zoomFactor, 1.2f);
    Key(Qt::Key_Minus);
    EXPECT_FLOAT_EQ(Album().m_zoomFactor, 1.0f);
    Key(Qt::Key_Up);  // still the device's zoom in
    EXPECT_FLOAT_EQ(Album().m_zoomFactor, 1.2f);
    Key(Qt::Key_F11);
    EXPECT_TRUE(frame->isFullScreen());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(frame->isFullScreen());
    Key(Qt::Key_Escape);  // and only leaves it
    EXPECT_FALSE(frame->isFullScreen());
    Key(Qt::Key_End);
    EXPECT_TRUE(frame->HasPendingWork()) << "the strip glides to the last picture after its pause";
}

TEST_F(DesktopInputTest, WheelStepsThroughThePictures) {
    Wheel(-120);
    EXPECT_EQ(Album().m_current, 1);
    Wheel(-120);
    // One notch forward and one back cancel out: 1 to 2 and back to 1.
    Wheel(120);
    EXPECT_EQ(Album().m_current, 1);
    // A fine-grained wheel steps once its notches add up to one.
    Wheel(-60);
    EXPECT_EQ(Album().m_current, 1);
    // The second half notch completes -120, and only then does the album step from 1 to 2.
    Wheel(-60);
    EXPECT_EQ(Album().m_current, 2);
}

TEST_F(DesktopInputTest, CtrlWheelZoomsAboutThePointer) {
    frame->ExecuteCommand(res::ID_ZOOM_100);  // 100 %: the 640 × 480 picture overhangs the view
    static_cast<platform::ViewWidget*>(view)->RenderNow();  // which loads it
    const QPoint at(150, 120);
    // The picture point under the pointer, before and after.
    auto pointUnder = [&] {
        return QPointF((Album().m_panX + at.x()) / Album().m_zoomFactor,
                       (Album().m_panY + at.y()) / Album().m_zoomFactor);
    };
    Album().SetPan(100, 50);
    const QPointF before = pointUnder();
    Wheel(120, at, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Album().m_zoomFactor, 1.2f);
    EXPECT_NEAR(pointUnder().x(), before.x(), 1.0);
    EXPECT_NEAR(pointUnder().y(), before.y(), 1.0);
    EXPECT_EQ(Album().m_current, 0);
    Wheel(-120, at, Qt::ControlModifier);
    EXPECT_FLOAT_EQ(Album().m_zoomFactor, 1.0f);
    EXPECT_NEAR(pointUnder().x(), before.x(), 1.0);
}

TEST_F(DesktopInputTest, DoubleClickTogglesFullScreen) {
    const QPoint at(60, 60);
    // The first round has to enter full screen and the second to leave it.
    for (bool expected : {true, false}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, view->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // The order in which Qt reports a real double click: the second press arrives as the
        // double click event, with a release after each. A view that acts on single presses or
        // releases therefore sees them here too.
        QApplication::sendEvent(view, &press);
        QApplication::sendEvent(view, &release);
        QApplication::sendEvent(view, &twice);
        QApplication::sendEvent(view, &release);
        EXPECT_EQ(frame->isFullScreen(), expected);
    }
}

}  // namespace

namespace {

TEST_F(DesktopInputTest, TitleNamesThePictureAndTheAlbum) {
    // Refreshes the frame once, so that the title is known to match the album before the first
    // check.
    Album().UpdateAllViews();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("p0.jpg \u2013 Orvanel"));
    Key(Qt::Key_Space);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("p1.jpg \u2013 Orvanel"));
    Album().m_title = QStringLiteral("Trip");
    // Assigning the field tells nobody, so the views have to be notified before the title can show
    // the album's name.
    Album().UpdateAllViews();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("p1.jpg \u2013 Trip \u2013 Orvanel"));
}

TEST(WindowPlacement, FirstStartTakesAboutSixtyPercentOfTheScreenCentred) {
    // 60 % of 1280 × 1024 is 768 × 614, rounded down; half of what remains gives the corner, (1280
    // - 768) / 2 = 256 and (1024 - 614) / 2 = 205.
    EXPECT_EQ(FirstStartGeometry(QRect(0, 0, 1280, 1024)), QRect(256, 205, 768, 614));
    // A screen that doesn't start at 0, 0: the window must be centred on that screen and not on
    // the desktop's origin.
    EXPECT_EQ(FirstStartGeometry(QRect(1920, 30, 1920, 1050)).center(), QRect(1920, 30, 1920, 1050).center());
    // Never below the device's size.
    EXPECT_EQ(FirstStartGeometry(QRect(0, 0, 300, 300)).size(), QSize(240, 294));
}

// A maximized window comes back maximized, over the normal place it had before.
TEST_F(DesktopInputTest, AMaximizedWindowIsRestoredMaximized) {
    SetDesktopPlacement(true);
    QWidget window;
    window.resize(500, 400);
    window.move(100, 80);
    window.show();
    window.setWindowState(Qt::WindowMaximized);
    QApplication::processEvents();
    ASSERT_TRUE(window.isMaximized());
    RememberMainWindow(window);
    QWidget next;
    PlaceMainWindow(next);
    EXPECT_EQ(next.size(), QSize(500, 400));
    EXPECT_EQ(next.pos(), QPoint(100, 80));
    EXPECT_TRUE(next.windowState() & Qt::WindowMaximized);
    SetDesktopPlacement(false);
}

}  // namespace

namespace {

// In the desktop presentation what is dropped joins the album instead: a folder's pictures and a
// picture, the first new one current; an album file is still opened.
class DesktopDropTest : public DesktopInputTest {
protected:
    void SetUp() override {
        platform::Presentation::Select(platform::PresentationKind::Desktop);
        DesktopInputTest::SetUp();
    }
    void TearDown() override {
        DesktopInputTest::TearDown();
        platform::Presentation::Select(platform::PresentationKind::Device);
    }
};

TEST_F(DesktopDropTest, DroppedFoldersAndPicturesJoinTheAlbum) {
    viewer->m_startupDone = true;
    box.WriteJpeg(QStringLiteral("Other/o1.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Other/o2.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Loose/l1.jpg"), 20, 20);
    ASSERT_EQ(Album().GetPictureCount(), 3);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(box.Host(QStringLiteral("Other"))), QUrl(QStringLiteral("https://example.org/x.jpg")),
                  QUrl::fromLocalFile(box.Host(QStringLiteral("Loose/l1.jpg")))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &enter);
    QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &dropped);
    QApplication::processEvents();
    ASSERT_EQ(Album().GetPictureCount(), 6);
    EXPECT_EQ(Album().GetPictures()[3]->m_name, QStringLiteral("o1.jpg"));
    EXPECT_EQ(Album().GetPictures()[5]->m_name, QStringLiteral("l1.jpg"));
    EXPECT_EQ(Album().m_current, 3);
    EXPECT_TRUE(Album().IsModified());
}

TEST_F(DesktopInputTest, DroppedFolderOrPictureOpensAsOnTheCommandLine) {
    viewer->m_startupDone = true;
    box.WriteJpeg(QStringLiteral("Other/o1.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Other/o2.jpg"), 20, 20);
    // Sends the enter and then the drop, even when the enter was refused, so a refused drop is
    // shown to change nothing. The result tells only whether the enter was accepted. Events are
    // processed before returning, so that work the drop has posted is finished when the caller
    // looks at the album.
    auto drop = [&](const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &enter);
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &dropped);
        QApplication::processEvents();
        return enter.isAccepted();
    };
    EXPECT_TRUE(drop({QUrl::fromLocalFile(box.Host(QStringLiteral("Other")))}));
    ASSERT_EQ(Album().GetPictureCount(), 2);
    EXPECT_EQ(Album().GetPictures()[0]->m_name, QStringLiteral("o1.jpg"));
    // The web address comes first and has to be passed over in favour of the local file. That file
    // brings its whole folder along: three pictures, with p2.jpg current at index 2.
    EXPECT_TRUE(drop({QUrl(QStringLiteral("https://example.org/x.jpg")),
                      QUrl::fromLocalFile(box.Host(QStringLiteral("Pics/p2.jpg")))}));
    ASSERT_EQ(Album().GetPictureCount(), 3);
    EXPECT_EQ(Album().m_current, 2);
    // Nothing local: refused, and nothing changes.
    EXPECT_FALSE(drop({QUrl(QStringLiteral("https://example.org/x.jpg"))}));
    EXPECT_EQ(Album().GetPictureCount(), 3);
}

// Fine wheels and touch pads add up to whole steps in the grid and the organizer: a third of a notch
// at a time, and pixels where the device gives them (a line of the grid is a third of its row, a row of
// the organizer 17 pixels).
TEST_F(DesktopInputTest, TheGridAndTheOrganizerAddUpFineWheelSteps) {
    frame->ExecuteCommand(res::ID_REMOVE_ALL);
    for (int i = 0; i < 40; ++i) box.WriteJpeg(QStringLiteral("Many/p%1.jpg").arg(i), 16, 12);
    Album().AddFolder(QStringLiteral("\\Many"), false);
    Album().UpdateAllViews();
    auto wheel = [](QWidget* target, int angle, int pixels) {
        QWheelEvent event(QPointF(10, 30), target->mapToGlobal(QPointF(10, 30)), QPoint(0, pixels), QPoint(0, angle),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    frame->SwitchViewMode(res::ID_VIEW_THUMBNAILS);
    auto* grid = static_cast<CThumbnailsView*>(frame->ShownView());
    ASSERT_GT(grid->MaxScrollY(), 60);
    for (int i = 0; i < 3; ++i) wheel(grid, -40, 0);
    const int line = grid->LineStep();
    EXPECT_EQ(grid->ScrollY(), 3 * line);
    for (int i = 0; i < 4; ++i) wheel(grid, -10, -(i % 2 ? line / 2 : line - line / 2));  // half lines
    EXPECT_EQ(grid->ScrollY(), 5 * line);
    wheel(grid, 120, 0);
    EXPECT_EQ(grid->ScrollY(), 2 * line);

    frame->SwitchViewMode(res::ID_VIEW_ORGANIZER);
    auto* list = frame->ShownView()->findChild<CAlbumListCtrl*>();
    ASSERT_TRUE(list);
    list->SetTopIndex(0);
    for (int i = 0; i < 3; ++i) wheel(list, -40, 0);
    EXPECT_EQ(list->GetTopIndex(), 3);
    for (int i = 0; i < 4; ++i) wheel(list, -10, -9);
    EXPECT_EQ(list->GetTopIndex(), 5);
}

}  // namespace
