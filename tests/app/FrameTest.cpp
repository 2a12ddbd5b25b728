/*
 * Exercises the viewer's main frame and the start-up code around it: zoom steps, strip jumps, view
 * modes with their toolbars, full screen, opening by path, handed-over open requests, popups and
 * the slide show. The fixture builds a whole viewer over a sandbox folder and a scripted user
 * interface, so a test writes pictures, opens one, sends commands or keys, then reads the fields
 * of the frame and the album. State carries over from step to step inside a test, so the order of
 * steps matters, while each fixture test starts with a new viewer.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <climits>
#include <cstring>
#include <set>

#include "AppFixture.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/CommandActions.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PopupButton.h"
#include "app/frame/SlideShowControl.h"
#include "app/frame/StripJump.h"
#include "app/frame/ViewModes.h"
#include "app/frame/Zoom.h"
#include "app/startup/CommandLine.h"
#include "core/Image.h"
#include "platform/Keys.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/ViewWidget.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedUi.h"
#include "res/CommandIds.h"
#include "settings/Settings.h"

using namespace app;
using platform::ui::ScriptedUi;

namespace {

// Copies the bytes with memcpy, since reading a float through a uint32_t pointer would break the
// aliasing rules.
uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Members are destroyed in reverse order, so the viewer stays declared after the sandbox and the
// scripted interface it works with. TearDown drops it earlier still.
class FrameTest : public ::testing::Test {
protected:
    // The scripted interface goes in before the viewer is built, so a box raised during
    // construction would be recorded too. TearDown undoes the two steps in the opposite order,
    // which keeps the interface in place while the viewer is destroyed.
    void SetUp() override {
        platform::ui::SetUi(&ui);
        viewer = std::make_unique<CViewerApp>(QString());
    }
    void TearDown() override {
        viewer.reset();
        platform::ui::SetUi(nullptr);
    }

    // A new album of the folder \Pics holding `count` pictures p0.jpg ... of the given size.
    CMainFrame& OpenPictures(int count, int width = 64, int height = 48, int current = 0) {
        // The files must exist before the open, since a path that is not there opens nothing. One
        // picture has two spellings: Pics/p0.jpg below the sandbox for writing, \Pics\p0.jpg for
        // the viewer. The path also chooses the current picture, so current has to be below count.
        for (int i = 0; i < count; ++i) box.WriteJpeg(QStringLiteral("Pics/p%1.jpg").arg(i), width, height);
        viewer->OpenPicturePath(QStringLiteral("\\Pics\\p%1.jpg").arg(current), false);
        EXPECT_NE(viewer->MainFrame(), nullptr);
        return *viewer->MainFrame();
    }
    // Dereferences the viewer's pointer, so call it only after something has opened. Asking each
    // time avoids holding a reference across a later open.
    COvViewDoc& Album() { return *viewer->Album(); }
    // Goes past the action, so a check mark seen afterwards comes from the command's own handling.
    void Run(int command) { viewer->MainFrame()->ExecuteCommand(command); }
    // As a click does: check buttons change their own state first.
    void Click(int command) { viewer->MainFrame()->Actions().Get(command)->trigger(); }

    apptest::Sandbox box;
    ScriptedUi ui;
    std::unique_ptr<CViewerApp> viewer;
};

// Bit patterns are compared because a tolerance would let a neighbouring float pass. The three are
// the floats nearest to 1.2, 1/1.2 and 0.03.
TEST(ZoomConstants, AreTheDeviceFloats) {
    EXPECT_EQ(Bits(kZoomInStep), 0x3F99999Au);
    EXPECT_EQ(Bits(kZoomOutStep), 0x3F555555u);
    EXPECT_EQ(Bits(kZoomOutLimit), 0x3CF5C28Fu);
}

// With mini set the skips move five pictures at speed 30: of nine, 7 goes to 2 and 1 goes to 6.
// Without it the skips here land on index 0 or 5 of six at speed 50, inside the strip even from 3.
// First and last keep speed 50 in the mini strip as well.
TEST(StripJumpTest, Targets) {
    struct Case {
        int command, current, count;
        bool mini;
        int index, speed;
    } cases[] = {
        {res::ID_SKIP_FORWARD, 3, 6, false, 5, 50}, {res::ID_SKIP_FORWARD, 0, 6, false, 5, 50},
        {res::ID_SKIP_BACK, 2, 6, false, 0, 50},    {res::ID_SKIP_BACK, 7, 9, true, 2, 30},
        {res::ID_SKIP_FORWARD, 1, 9, true, 6, 30},  {res::ID_MOVE_FIRST, 4, 6, true, 0, 50},
        {res::ID_MOVE_LAST, 1, 6, true, 5, 50},
    };
    for (const Case& c : cases) {
        StripJumpTarget t;
        ASSERT_TRUE(StripJump(c.command, c.current, c.count, c.mini, t));
        EXPECT_EQ(t.index, c.index) << c.command << " at " << c.current;
        EXPECT_EQ(t.speed, c.speed) << c.command << " at " << c.current;
    }
    // A command that is no jump returns false, which tells the caller not to use the target.
    StripJumpTarget t;
    EXPECT_FALSE(StripJump(res::ID_ZOOM_IN, 0, 6, false, t));
}

// The path is what stands between the quotes, and the album ending is matched whatever its case,
// as .ALB shows. Empty quotes and an empty line both give an empty path and no album.
TEST(CommandLineTest, QuotesAndAlbumEnding) {
    struct Case {
        const char* line;
        const char* path;
        bool album;
    } cases[] = {
        {"\"\\My Documents\\Trip\\img5.jpg\"", "\\My Documents\\Trip\\img5.jpg", false},
        {"\"\\A\\Trip.ALB\"", "\\A\\Trip.ALB", true},
        {"\\Temp\\a.jpg", "Temp\\a.jp", false},  // without quotes two characters are lost
        {"\"\"", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        const StartArgument a = ReadCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(a.path, QString::fromUtf8(c.path)) << c.line;
        EXPECT_EQ(a.album, c.album) << c.line;
    }
}

TEST_F(FrameTest, CreatedWithTheStripBarAndTheDefaultChecks) {
    CMainFrame& frame = OpenPictures(2);
    EXPECT_EQ(frame.m_viewMode, uint32_t(res::ID_VIEW_FILM_STRIP));
    EXPECT_EQ(frame.width(), 240);
    ASSERT_NE(frame.VisibleModeToolbar(), nullptr);
    EXPECT_EQ(frame.VisibleModeToolbar()->objectName(), QStringLiteral("stripBar"));
    for (int on : {res::ID_ZOOM_FIT_SCREEN, res::ID_VIEW_INFO, res::ID_TOOLBAR_BUTTON,
                   res::ID_VIEW_FILM_STRIP, res::ID_VIEW_TOOLBAR})
        EXPECT_TRUE(frame.IsChecked(on)) << on;
    for (int off : {res::ID_VIEW_MINI_STRIP, res::ID_VIEW_FULL_SCREEN, res::ID_ZOOM_100, res::ID_CROP})
        EXPECT_FALSE(frame.IsChecked(off)) << off;
    int w = 0, h = 0;
    ASSERT_TRUE(frame.GetActiveViewClientSize(w, h));
    EXPECT_EQ(w, 240);
    // The command hides the bar, and the 24 pixels it took go to the view, whose height grows from
    // 244 to 268.
    Run(res::ID_VIEW_TOOLBAR);
    ASSERT_TRUE(frame.GetActiveViewClientSize(w, h));
    EXPECT_EQ(h, 268);  // no mode toolbar: the device's view height
    EXPECT_EQ(frame.VisibleModeToolbar(), nullptr);
}

// A screen fit takes the smaller of the width and height ratios, capped at 1. For 640 × 480 in a
// view of 240 × 244 that is min(0.375, 0.508) = 0.375; 100 × 80 would give 2.4 and is held at 1. A
// height fit uses the height alone, 244/480 with the toolbar and 268/480 without, and a fixed
// scale ignores the view.
TEST_F(FrameTest, FitZoomsUseTheShownViewAndNeverEnlarge) {
    struct Case {
        int width, height, mode;
        bool toolbar;
        float factor;
    } cases[] = {
        {100, 80, res::ID_ZOOM_FIT_SCREEN, true, 1.0f},
        {640, 480, res::ID_ZOOM_FIT_SCREEN, true, 0.375f},
        {640, 480, res::ID_ZOOM_FIT_HEIGHT, true, 244.0f / 480.0f},
        {640, 480, res::ID_ZOOM_FIT_HEIGHT, false, 268.0f / 480.0f},
        {640, 480, res::ID_ZOOM_150, true, 1.5f},
    };
    for (const Case& c : cases) {
        // The folder name carries the size, so each open finds one picture and index 0 is the one
        // meant.
        box.WriteJpeg(QStringLiteral("Z%1x%2/p.jpg").arg(c.width).arg(c.height), c.width, c.height);
        viewer->OpenPicturePath(QStringLiteral("\\Z%1x%2\\p.jpg").arg(c.width).arg(c.height), false);
        CMainFrame& frame = *viewer->MainFrame();
        // The command is a toggle and one viewer serves all the cases, so it runs only where the
        // state differs from the case.
        if (frame.m_showToolbar != c.toolbar) Run(res::ID_VIEW_TOOLBAR);
        // Loaded before the zoom command, since the fits divide by the picture's width and height.
        Album().EnsurePictureLoaded(0);
        Run(c.mode);
        EXPECT_FLOAT_EQ(Album().m_zoomFactor, c.factor) << c.width << "x" << c.height << " mode " << c.mode;
        EXPECT_TRUE(frame.IsChecked(c.mode));
    }
}

TEST_F(FrameTest, FittedZoomsFollowTheViewSizeOthersStay) {
    box.WriteJpeg(QStringLiteral("Big/p.jpg"), 640, 480);
    viewer->OpenPicturePath(QStringLiteral("\\Big\\p.jpg"), false);
    CMainFrame& frame = *viewer->MainFrame();
    frame.show();
    Album().EnsurePictureLoaded(0);
    Run(res::ID_ZOOM_FIT_HEIGHT);
    // About 0.508, from 244/480. Keeping it lets the test show that the factor rose without
    // another zoom command.
    const float withToolbar = Album().m_zoomFactor;
    Run(res::ID_VIEW_TOOLBAR);  // the view grows by the toolbar's height
    EXPECT_FLOAT_EQ(Album().m_zoomFactor, 268.0f / 480.0f);
    EXPECT_GT(Album().m_zoomFactor, withToolbar);
    Run(res::ID_ZOOM_150);
    // Brings the toolbar back, so the view shrinks again. A fit would be worked out anew here; 1.5
    // must not be.
    Run(res::ID_VIEW_TOOLBAR);
    EXPECT_FLOAT_EQ(Album().m_zoomFactor, 1.5f) << "a chosen scale stays when the view changes";
}

TEST_F(FrameTest, ZoomStepsAndLimits) {
    CMainFrame& frame = OpenPictures(1);
    Run(res::ID_ZOOM_100);
    // A pan other than zero, so that the zeros read below prove that zooming in recentres the
    // picture.
    Album().SetPan(7, 9);
    // Twelve steps of 1.2 from 1.0 give about 8.916, still under the upper limit.
    for (int i = 0; i < 12; ++i) Run(res::ID_ZOOM_IN);
    EXPECT_NEAR(Album().m_zoomFactor, 8.916, 0.001);
    EXPECT_EQ(Album().m_panX, 0);
    EXPECT_EQ(Album().m_panY, 0);
    frame.HandleKey(platform::kKeyUp);  // the thirteenth
    EXPECT_NEAR(Album().m_zoomFactor, 10.699, 0.001);
    // The limit is tested before a step and the result is not clamped, so the thirteenth step may
    // reach 10.699 and the next one is refused. The comparison is exact because a refused step
    // must leave the float untouched.
    const float top = Album().m_zoomFactor;
    Run(res::ID_ZOOM_IN);
    EXPECT_EQ(Album().m_zoomFactor, top);
    EXPECT_EQ(Album().m_zoomMode, res::ID_ZOOM_100);  // neither changes the mode nor its mark
    EXPECT_TRUE(frame.IsChecked(res::ID_ZOOM_100));

    // Back to a factor of 1, so that the steps down are counted from a known start.
    Run(res::ID_ZOOM_100);
    // The nineteenth step leaves about 0.0313, still above the limit of 0.03, so the twentieth
    // runs and ends below it at 0.0261. Asserting a fall on each step catches a limit that stops
    // too early, and names the step.
    for (int i = 0; i < 20; ++i) {
        const float before = Album().m_zoomFactor;
        frame.HandleKey(platform::kKeyDown);
        ASSERT_LT(Album().m_zoomFactor, before) << "step " << i + 1;
    }
    EXPECT_NEAR(Album().m_zoomFactor, 0.0261, 0.0001);
    const float bottom = Album().m_zoomFactor;
    Run(res::ID_ZOOM_OUT);
    EXPECT_EQ(Album().m_zoomFactor, bottom);
}

// From the first of three pictures, left goes to index 2, and right from there returns to 0. The
// command must move the selection along with the current picture.
TEST_F(FrameTest, LeftAndRightWrapAround) {
    CMainFrame& frame = OpenPictures(3);
    frame.HandleKey(platform::kKeyLeft);
    EXPECT_EQ(Album().m_current, 2);
    frame.HandleKey(platform::kKeyRight);
    EXPECT_EQ(Album().m_current, 0);
    Run(res::ID_NEXT_PICTURE);
    EXPECT_EQ(Album().m_current, 1);
    EXPECT_TRUE(Album().IsPictureSelected(1));
}

TEST_F(FrameTest, ViewModesAndTheirToolbar) {
    CMainFrame& frame = OpenPictures(2);
    // Kept to compare identities: a switch hides the film view but does not delete it, so the
    // pointer can still be read after the switch.
    QWidget* film = frame.ShownView();
    Run(res::ID_VIEW_MINI_STRIP);
    EXPECT_EQ(frame.m_viewMode, uint32_t(res::ID_VIEW_MINI_STRIP));
    EXPECT_NE(frame.ShownView(), film);
    EXPECT_TRUE(film->isHidden());
    EXPECT_TRUE(frame.IsChecked(res::ID_VIEW_MINI_STRIP));
    EXPECT_FALSE(frame.IsChecked(res::ID_VIEW_FILM_STRIP));
    EXPECT_EQ(frame.VisibleModeToolbar()->objectName(), QStringLiteral("stripBar"));

    // The current mode's item changes nothing, not even its own mark.
    Click(res::ID_VIEW_MINI_STRIP);
    EXPECT_TRUE(frame.IsChecked(res::ID_VIEW_MINI_STRIP));
    EXPECT_EQ(frame.m_viewMode, uint32_t(res::ID_VIEW_MINI_STRIP));

    // The list modes show the organizer bar.
    for (int mode : {res::ID_VIEW_THUMBNAILS, res::ID_VIEW_ORGANIZER}) {
        Run(mode);
        EXPECT_EQ(frame.m_viewMode, uint32_t(mode));
        EXPECT_EQ(frame.VisibleModeToolbar()->objectName(), QStringLiteral("organizerBar"));
    }
    Run(res::ID_VIEW_MINI_STRIP);

    // Edit mode has its own toolbar; the Crop button goes back up once edit mode is left.
    Click(res::ID_VIEW_EDIT);
    EXPECT_EQ(frame.m_viewMode, uint32_t(res::ID_VIEW_EDIT));
    EXPECT_EQ(frame.VisibleModeToolbar()->objectName(), QStringLiteral("editBar"));
    // The click puts the check mark on, and it stays because edit mode can crop. Leaving the mode
    // has to clear it.
    Click(res::ID_CROP);
    EXPECT_TRUE(frame.IsChecked(res::ID_CROP));
    Run(res::ID_VIEW_MINI_STRIP);
    EXPECT_FALSE(frame.IsChecked(res::ID_CROP));
    Click(res::ID_CROP);  // where nothing crops, the button does not stay down
    EXPECT_FALSE(frame.IsChecked(res::ID_CROP));

    // With the toolbar off a switch shows none; switching it on shows the mode's own.
    Click(res::ID_TOOLBAR_BUTTON);
    EXPECT_FALSE(frame.m_showToolbar);
    EXPECT_FALSE(frame.IsChecked(res::ID_TOOLBAR_BUTTON));
    EXPECT_FALSE(frame.IsChecked(res::ID_VIEW_TOOLBAR));
    // The mode changes while the toolbar is off, so the next click must pick the bar of the new
    // mode.
    Run(res::ID_VIEW_FILM_STRIP);
    EXPECT_EQ(frame.VisibleModeToolbar(), nullptr);
    Click(res::ID_VIEW_TOOLBAR);
    EXPECT_TRUE(frame.IsChecked(res::ID_TOOLBAR_BUTTON));  // the menu item sets the button too
    EXPECT_EQ(frame.VisibleModeToolbar()->objectName(), QStringLiteral("stripBar"));
}

// Opening an album file resets the view state, and the shown view and presentation follow it.
TEST_F(FrameTest, OpeningAnAlbumBringsTheShownViewAndPresentationBack) {
    CMainFrame& frame = OpenPictures(2);
    // Saved before the view is changed, so the file is ready for reopening later in the test.
    ASSERT_TRUE(Album().OnSaveDocument(QStringLiteral("\\Pics\\two.alb")));
    QWidget* film = frame.ShownView();
    // Mode, full screen and info are each moved off their defaults, so the reset has something to
    // undo in all three.
    Run(res::ID_VIEW_MINI_STRIP);
    Run(res::ID_VIEW_FULL_SCREEN);
    EXPECT_TRUE(frame.isFullScreen());
    EXPECT_TRUE(frame.IsChecked(res::ID_VIEW_FULL_SCREEN));
    Run(res::ID_VIEW_INFO);
    EXPECT_FALSE(frame.m_showInfo);

    ASSERT_TRUE(viewer->OpenDocument(QStringLiteral("\\Pics\\two.alb")));
    EXPECT_EQ(frame.m_viewMode, uint32_t(res::ID_VIEW_FILM_STRIP));
    // The same widget as before, so the reset shows the existing film view again and does not
    // build another.
    EXPECT_EQ(frame.ShownView(), film);
    EXPECT_FALSE(frame.isFullScreen());
    EXPECT_FALSE(frame.m_fullScreen);
    EXPECT_TRUE(frame.m_showInfo);
    EXPECT_FALSE(frame.IsChecked(res::ID_VIEW_FULL_SCREEN));
    EXPECT_FALSE(frame.IsChecked(res::ID_VIEW_MINI_STRIP));
}

// Once the organizer exists a new album only brings the toolbar back: the mode stays, and in a list
// mode the bar shown is the mode's own, not the strip bar beside it.
TEST_F(FrameTest, ANewAlbumKeepsTheViewMode) {
    CMainFrame& frame = OpenPictures(2);
    Run(res::ID_VIEW_MINI_STRIP);
    QWidget* mini = frame.ShownView();
    // Opens a picture path, not an album file, so the mode must survive while the current picture
    // moves to index 1.
    viewer->OpenPicturePath(QStringLiteral("\\Pics\\p1.jpg"), false);
    EXPECT_EQ(frame.m_viewMode, uint32_t(res::ID_VIEW_MINI_STRIP));
    EXPECT_EQ(frame.ShownView(), mini);
    EXPECT_TRUE(frame.IsChecked(res::ID_VIEW_MINI_STRIP));
    EXPECT_EQ(Album().m_current, 1);

    Run(res::ID_VIEW_ORGANIZER);
    viewer->OpenPicturePath(QStringLiteral("\\Pics\\p0.jpg"), false);
    EXPECT_EQ(frame.m_viewMode, uint32_t(res::ID_VIEW_ORGANIZER));
    EXPECT_EQ(frame.VisibleModeToolbar()->objectName(), QStringLiteral("organizerBar"));
    // VisibleModeToolbar names a single bar, so the strip bar is looked up on its own to prove
    // that it is not showing as well.
    EXPECT_TRUE(frame.findChild<QWidget*>(QStringLiteral("stripBar"))->isHidden());
}

TEST_F(FrameTest, FullScreenOnAndOff) {
    CMainFrame& frame = OpenPictures(1);
    // Taken before full screen, since leaving it must restore the exact size as well as the flag
    // and the check mark.
    const QSize normal = frame.size();
    Run(res::ID_VIEW_FULL_SCREEN);
    EXPECT_TRUE(frame.m_fullScreen);
    EXPECT_TRUE(frame.isFullScreen());
    Run(res::ID_VIEW_FULL_SCREEN);
    EXPECT_FALSE(frame.m_fullScreen);
    EXPECT_FALSE(frame.isFullScreen());
    EXPECT_FALSE(frame.IsChecked(res::ID_VIEW_FULL_SCREEN));
    EXPECT_EQ(frame.size(), normal);
}

TEST_F(FrameTest, FullScreenFollowsTheWindowWhenTheWindowManagerLeavesIt) {
    CMainFrame& frame = OpenPictures(1);
    Run(res::ID_VIEW_FULL_SCREEN);
    ASSERT_TRUE(frame.isFullScreen());
    // Bypasses the command, so the frame has to learn of the change from the window itself. With a
    // stale flag the next command would try to leave full screen, and a second one would be needed
    // to enter it.
    frame.showNormal();  // as the window manager does
    EXPECT_FALSE(frame.m_fullScreen);
    EXPECT_FALSE(frame.IsChecked(res::ID_VIEW_FULL_SCREEN));
    Run(res::ID_VIEW_FULL_SCREEN);  // one command brings it back, not two
    EXPECT_TRUE(frame.isFullScreen());
    EXPECT_TRUE(frame.IsChecked(res::ID_VIEW_FULL_SCREEN));
}

// The shown view carries the main pane id and every hidden view an id of its own, whatever the path of
// switches and resets that led there.
TEST_F(FrameTest, ViewIdsStayUniqueThroughSwitchesAndResets) {
    CMainFrame& frame = OpenPictures(2);
    // Zero stands for a reset in place of a command. The list mixes first visits, returns and
    // resets from several modes, because an id handed back wrongly shows up only after a certain
    // path.
    const int modes[] = {res::ID_VIEW_MINI_STRIP, res::ID_VIEW_THUMBNAILS, res::ID_VIEW_EDIT,
                         res::ID_VIEW_ORGANIZER, 0, res::ID_VIEW_EDIT, 0, res::ID_VIEW_THUMBNAILS,
                         res::ID_VIEW_MINI_STRIP, 0, res::ID_VIEW_ORGANIZER, res::ID_VIEW_FILM_STRIP};
    for (int mode : modes) {
        if (mode == 0)
            frame.ResetViewState();
        else
            Run(mode);
        std::set<int> ids;
        // The search goes through all levels and includes hidden views. It is repeated after each
        // step, with a fresh set of ids.
        const auto views = frame.findChildren<platform::ViewWidget*>();
        for (platform::ViewWidget* view : views) {
            EXPECT_TRUE(ids.insert(view->ChildId()).second) << "id " << view->ChildId() << " twice";
            // Comparing two truths checks both directions: the shown view has the main pane id,
            // and no other view has it.
            EXPECT_EQ(view->ChildId() == kMainPaneId, view == frame.ShownView());
        }
    }
}

TEST_F(FrameTest, PicturePathTakesItsFolderOnlyAndExactName) {
    // The scan gives img1, img5 and shot.png as indices 0 to 2. The picture in Sub would make it
    // four, so a count of 3 shows that the scan does not descend.
    box.WriteJpeg(QStringLiteral("Trip/img1.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Trip/img5.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("Trip/Sub/deep.jpg"), 20, 20);
    QImage(6, 4, QImage::Format_RGB32).save(box.Host(QStringLiteral("Trip/shot.png")));
    // An uncompressed 2 × 1 true-colour TGA (Qt reads the format but does not write it).
    const char tga[] = "\0\0\x02\0\0\0\0\0\0\0\0\0\x02\0\x01\0\x18\0" "\x10\x20\x30\x40\x50\x60";
    // The length is passed because the data holds zero bytes, at which a plain conversion to a
    // string would stop. The minus one drops the literal's closing zero.
    ASSERT_TRUE(testsupport::WriteFile(box.Host(QStringLiteral("Trip/old.tga")).toStdString(),
                                       std::string(tga, sizeof tga - 1)));
    struct Case {
        const char* path;
        int count, current;
    } cases[] = {{"\\Trip\\img5.jpg", 3, 1},
                 {"\\Trip", 3, 0},  // a folder: its pictures, not its sub-folders
                 {"\\Trip\\shot.png", 3, 2},
                 {"\\Trip\\old.tga", 4, 3}};  // outside the scan list: joins at the end
    // The TGA case has to stay last: it leaves four pictures in the album, and the checks on
    // missing paths below count on those four.
    for (const Case& c : cases) {
        EXPECT_TRUE(viewer->OpenPicturePath(QString::fromUtf8(c.path), false));
        ASSERT_EQ(Album().GetPictureCount(), c.count) << c.path;
        EXPECT_EQ(Album().m_current, c.current) << c.path;
        EXPECT_EQ(Album().GetPictures()[0]->m_folder, QStringLiteral("\\Trip"));
        EXPECT_EQ(Album().GetPictures()[2]->m_name, QStringLiteral("shot.png"));
    }
    // A path that is not there (names are exact) says so and leaves the album as it was.
    for (const char* missing : {"\\Trip\\img5.JPG", "\\Trip\\gone.jpg"}) {
        const size_t before = ui.calls().size();
        EXPECT_FALSE(viewer->OpenPicturePath(QString::fromUtf8(missing), false));
        EXPECT_EQ(Album().GetPictureCount(), 4);
        // Exactly one new call, so the failure is reported once and by nothing else.
        ASSERT_EQ(ui.calls().size(), before + 1);
        EXPECT_EQ(ui.calls().back().kind, ScriptedUi::Kind::MessageBox);
        // The message shows the host path: the leading backslash is skipped, the others become
        // slashes and the sandbox folder goes in front.
        EXPECT_TRUE(ui.calls().back().text.contains(box.Host(QString::fromUtf8(missing + 1).replace('\\', '/'))))
            << ui.calls().back().text.toStdString();
    }
}

TEST_F(FrameTest, HandOverWaitsForTheEndOfStartUp) {
    box.WriteJpeg(QStringLiteral("A/a.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("B/b1.jpg"), 20, 20);
    box.WriteJpeg(QStringLiteral("B/b2.jpg"), 20, 20);
    viewer->OpenPicturePath(QStringLiteral("\\A\\a.jpg"), false);
    platform::registry::Key key;
    ASSERT_TRUE(key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
    // The path is stored in quotes, as on a command line. OnOpenRequest takes no argument and
    // finds it in the registry.
    ASSERT_TRUE(key.SetString(Settings::kOpenAlbumParam, QStringLiteral("\"\\B\\b2.jpg\"")));
    viewer->OnOpenRequest();
    EXPECT_EQ(Album().GetPictureCount(), 1);  // still starting: dropped
    // Set by hand, since this test does not call StartUp. The same stored request is then
    // honoured: folder B holds two pictures and b2.jpg is index 1.
    viewer->m_startupDone = true;
    viewer->OnOpenRequest();
    EXPECT_EQ(Album().GetPictureCount(), 2);
    EXPECT_EQ(Album().m_current, 1);
    // A value with nothing between its quotes opens nothing.
    ASSERT_TRUE(key.SetString(Settings::kOpenAlbumParam, QStringLiteral("\"\"")));
    viewer->OnOpenRequest();
    EXPECT_EQ(Album().GetPictureCount(), 2);
}

TEST_F(FrameTest, AHandOverThatFailsToOpenKeepsTheChooser) {
    int shown = 0, closed = 0;
    // Counting the callbacks shows both that the chooser came up once and when it was told to
    // close.
    viewer->SetAlbumChooser([&] { ++shown; }, [&] { ++closed; });
    {
        // Not the first run, and no welcome screen: the chooser is the first screen.
        Settings settings;
        // Defaults come first, so that only the welcome flag differs, and the save must precede
        // StartUp for the change to count.
        settings.SetDefaults();
        settings.showWelcome = 0;
        settings.SaveSettings();
    }
    // StartUp succeeds with only the chooser up. There is no main frame yet, so the frame helpers
    // cannot be used before a picture opens.
    ASSERT_TRUE(viewer->StartUp());
    ASSERT_EQ(shown, 1);
    ASSERT_EQ(viewer->MainFrame(), nullptr);
    ASSERT_TRUE(testsupport::WriteFile(box.Host(QStringLiteral("bad.alb")).toStdString(), "not an album"));
    platform::registry::Key key;
    ASSERT_TRUE(key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
    ASSERT_TRUE(key.SetString(Settings::kOpenAlbumParam, QStringLiteral("\"\\bad.alb\"")));
    viewer->OnOpenRequest();
    // The chooser may close only after an open has succeeded. Closing it first would leave the
    // user without a window here.
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(viewer->HasAlbum());
    const auto boxes = ui.callsOf(ScriptedUi::Kind::MessageBox);
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes.back().text.contains(QLatin1String("bad.alb"))) << boxes.back().text.toStdString();
    // A picture that opens takes the chooser's place.
    box.WriteJpeg(QStringLiteral("B/b.jpg"), 20, 20);
    ASSERT_TRUE(key.SetString(Settings::kOpenAlbumParam, QStringLiteral("\"\\B\\b.jpg\"")));
    viewer->OnOpenRequest();
    EXPECT_EQ(closed, 1);
    ASSERT_TRUE(viewer->HasAlbum());
    EXPECT_TRUE(viewer->MainFrame()->isVisible());
}

TEST_F(FrameTest, PopupsOpenWhereTheDeviceOpenedThem) {
    CMainFrame& frame = OpenPictures(2);
    // Queues the answer to the next popup. The info flag, still set below, proves that a choice
    // the menu lacks is dropped.
    ui.QueuePopupCommand(res::ID_VIEW_INFO);  // not offered by the Action menu: nothing runs
    frame.HandleKey(platform::kKeyReturn);
    ASSERT_EQ(ui.callsOf(ScriptedUi::Kind::Popup).size(), 1u);
    const auto action = ui.callsOf(ScriptedUi::Kind::Popup)[0];
    EXPECT_EQ(action.align, platform::ui::PopupAlign::TopLeft);
    EXPECT_EQ(action.items.front().command, res::ID_SEND_EMAIL);
    EXPECT_TRUE(frame.m_showInfo);

    frame.ShowSortMenu();
    const auto sort = ui.callsOf(ScriptedUi::Kind::Popup).back();
    EXPECT_EQ(sort.align, platform::ui::PopupAlign::BottomRight);
    ASSERT_EQ(sort.items.size(), 5u);
    EXPECT_EQ(sort.items[0].command, res::ID_SORT_NAME);

    // In the list modes the organizer bar shows, and its Sort button opens the same menu.
    Run(res::ID_VIEW_ORGANIZER);
    auto* button = frame.VisibleModeToolbar()->findChild<CPopupButton*>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the popup can be counted on the next line. The press alone
    // opens it, and it is the third after the Action and Sort menus.
    QCoreApplication::sendEvent(button, &press);
    ASSERT_EQ(ui.callsOf(ScriptedUi::Kind::Popup).size(), 3u);
    EXPECT_EQ(ui.callsOf(ScriptedUi::Kind::Popup).back().items[4].command, res::ID_SORT_SELECTION);
}

TEST_F(FrameTest, HelpAnchorOfTheFrame) {
    CMainFrame& frame = OpenPictures(1);
    frame.OnHelp();
    const auto viewers = platform::HelpViewer::OpenViewers();
    ASSERT_EQ(viewers.size(), 1u);
    EXPECT_EQ(viewers[0]->Request().anchor, QStringLiteral("User_interface"));
    EXPECT_TRUE(viewers[0]->AnchorFound());
    // The list of viewers is not tied to the fixture, so this one is deleted here to keep later
    // counts right.
    delete viewers[0];
}

}  // namespace

// The delay is limited to 1 to 30 before it becomes milliseconds: 99 gives 30000 and -5 gives
// 1000. Multiplying first would overflow an int for INT_MIN and INT_MAX.
TEST(SlideShowOptions, TheDelayIsBroughtIntoOneToThirtySeconds) {
    const std::pair<int, int> cases[] = {{0, 1000},   {-5, 1000},  {1, 1000},       {7, 7000},
                                         {30, 30000}, {99, 30000}, {INT_MIN, 1000}, {INT_MAX, 30000}};
    for (auto [delay, ms] : cases) {
        Settings settings;
        settings.slideShowDelay = delay;
        settings.slideShowPanScan = 1;
        const SlideShowOptions o = SlideShowControl::OptionsFrom(settings, 640, 480);
        EXPECT_EQ(o.delayMs, ms) << delay;
        EXPECT_TRUE(o.panScan);
        EXPECT_FALSE(o.autoRotate);
        EXPECT_EQ(o.maxWidth, 640);
    }
}

TEST_F(FrameTest, ASlideShowStartsOnceAtATimeAndItsEndForgetsIt) {
    CMainFrame& frame = OpenPictures(2);
    ASSERT_TRUE(Album().EnsurePictureLoaded(0));
    Album().GetPictures()[0]->m_modified = true;  // as an edit leaves it
    Run(res::ID_VIEW_SLIDE_SHOW);
    // Kept to tell whether a second command replaces the running show. It must not be used after
    // the deferred deletion below.
    CSlideShowView* show = frame.SlideShow().Running();
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isFullScreen());
    EXPECT_TRUE(viewer->MainFrame()->HasPendingWork());
    Run(res::ID_VIEW_SLIDE_SHOW);  // ignored while one runs
    EXPECT_EQ(frame.SlideShow().Running(), show);
    // Still one entry, so the ignored command did not advance the running show either.
    EXPECT_EQ(frame.SlideShow().Record().history.size(), 1u);
    // The control forgets the show at once, while its record of the pictures shown stays readable.
    show->CloseShow();
    EXPECT_FALSE(frame.SlideShow().IsRunning());
    EXPECT_EQ(frame.SlideShow().Running(), nullptr);
    EXPECT_FALSE(frame.SlideShow().Record().running);
    EXPECT_EQ(frame.SlideShow().Record().history.size(), 1u);
    EXPECT_TRUE(Album().GetPictures()[0]->m_loaded);  // the edit is kept
    // Qt leaves deferred deletions to an event loop, and none runs here, so they are carried out
    // by hand before the next show starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Run(res::ID_VIEW_SLIDE_SHOW);
    EXPECT_TRUE(frame.SlideShow().IsRunning());
    // Pictures taken away under a running show end it; an empty album has nothing to show.
    Album().RemoveAll();
    EXPECT_FALSE(frame.SlideShow().IsRunning());
    Run(res::ID_VIEW_SLIDE_SHOW);
    EXPECT_FALSE(frame.SlideShow().IsRunning());
}

// The show is left open on purpose: TearDown destroys the viewer under it, and the test passes if
// that ends without a crash.
TEST_F(FrameTest, AShowStillRunningWhenTheProgramEndsGoesWithTheFrame) {
    OpenPictures(1);
    Run(res::ID_VIEW_SLIDE_SHOW);
    EXPECT_TRUE(viewer->MainFrame()->SlideShow().IsRunning());
}
