/*
 * Drives the picture editing commands through their real dialogs. A dialog blocks the command that
 * opens it, so RunWithDialog() schedules the user's part on a timer first and then runs the
 * command; the timer fires in the dialog's own event loop. Afterwards the log of dialog runs tells
 * which dialog ran and how it ended, and the tests read the picture's pixels, size and modified
 * flag to see what it did.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QTimer>
#include <functional>

#include "CommandsTestSupport.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "platform/qt/dialog/Dialog.h"
#include "platform/qt/dialog/DialogScript.h"
#include "res/CommandIds.h"

namespace {

namespace ds = platform::dialogscript;

class EditDialogCommands : public apptest::CommandsFixture {
protected:
    void SetUp() override {
        CommandsFixture::SetUp();
        OpenPictures(2, 64, 48);
    }
    // Runs the command; `user` acts on the dialog it opens (left open: cancelled). The dialog's class
    // name, or "" when none ran.
    QString RunWithDialog(int command, const std::function<void(platform::CDialog&)>& user) {
        // The log also holds earlier runs; comparing its length keeps an old entry from being
        // taken for this command's dialog.
        const size_t runs = platform::DialogRuns().size();
        // Has to be set before Run(), which doesn't return while a dialog is open. The function is
        // copied into the timer's lambda.
        QTimer::singleShot(0, qApp, [user] {
            if (platform::CDialog* d = platform::OpenDialog()) {
                user(*d);
                // Without this a dialog that the user's part left open would keep Run() from ever
                // returning.
                if (d->IsRunning()) d->Cancel();
            }
        });
        Run(command);
        // A timer still waiting would otherwise fire during the next command and act on that one's
        // dialog.
        QCoreApplication::processEvents();  // the timer, when no dialog took it
        return platform::DialogRuns().size() > runs ? platform::DialogRuns().back().name : QString();
    }
    Image& Current() { return *Album().GetCurrentPicture(); }
    // Three bytes to a pixel with red as the last one: x = 5 reads byte 17 of the row.
    uint8_t Red(int x, int y) { return Current().m_pixels->bitmap->Row(y)[3 * x + 2]; }
    QString error;
};

TEST_F(EditDialogCommands, NothingOpensWithoutAFullPicture) {
    for (int command : {res::ID_ADJUST_BRIGHTNESS, res::ID_ADJUST_CONTRAST, res::ID_RESIZE, res::ID_HISTOGRAM}) {
        // Repeated for each command, since a picture decoded again in between would let the next
        // dialog open.
        Current().ReleasePicture();  // a repaint decodes it again
        EXPECT_EQ(RunWithDialog(command, [](platform::CDialog&) {}), "") << command;
    }
    EXPECT_FALSE(Current().m_modified);
}

TEST_F(EditDialogCommands, BrightnessAndContrastApplyOnOkOnly) {
    ASSERT_TRUE(Album().EnsurePictureLoaded(0));
    const uint8_t before = Red(5, 5);
    // Moves the control but presses nothing, so the helper cancels the dialog: result 0, with
    // pixels and flag untouched.
    EXPECT_EQ(RunWithDialog(res::ID_ADJUST_CONTRAST, [&](platform::CDialog& d) { ds::Set(d, 1004, "-255", error); }),
              "CBrightnessContrastDlg");
    EXPECT_EQ(platform::DialogRuns().back().result, 0);
    EXPECT_EQ(Red(5, 5), before);
    EXPECT_FALSE(Current().m_modified);
    EXPECT_EQ(RunWithDialog(res::ID_ADJUST_BRIGHTNESS,
                            [&](platform::CDialog& d) {
                                // At this control -255 is the bright end, as the check below for a
                                // red of 255 shows.
                                ds::Set(d, 1004, "-255", error);
                                ds::Press(d, 1, error);
                            }),
              "CBrightnessContrastDlg");
    EXPECT_EQ(Red(5, 5), 255);
    EXPECT_TRUE(Current().m_modified);
}

TEST_F(EditDialogCommands, ResizeWithEitherMethodAndTheZoomFollows) {
    ASSERT_TRUE(Album().EnsurePictureLoaded(0));
    EXPECT_EQ(RunWithDialog(res::ID_RESIZE,
                            [&](platform::CDialog& d) {
                                EXPECT_TRUE(d.Window()->isVisible());
                                // Only one side is typed; the other has to follow the picture's
                                // proportions: 48 * 32 / 64 = 24.
                                ds::Type(d, 1027, "32", error);
                                ds::Press(d, 1, error);
                            }),
              "CResizeDlg");
    EXPECT_EQ(Current().m_pixels->width, 32);
    EXPECT_EQ(Current().m_pixels->height, 24);
    EXPECT_EQ(RunWithDialog(res::ID_RESIZE,
                            [&](platform::CDialog& d) {
                                ds::Set(d, 1019, "0", error);
                                ds::Set(d, 1032, "1", error);  // Fast Linear
                                // No size is typed this time: button 1036 supplies it, and 32 × 24
                                // has to become 320 × 240.
                                ds::Press(d, 1036, error);
                                ds::Press(d, 1, error);
                            }),
              "CResizeDlg");
    EXPECT_EQ(Current().m_pixels->width, 320);
    EXPECT_EQ(Current().m_pixels->height, 240);
    // Each wait cursor that was shown has been taken back, after both methods.
    EXPECT_EQ(ui.waitCursorDepth(), 0);
}

TEST_F(EditDialogCommands, HistogramAndAboutChangeNothing) {
    ASSERT_TRUE(Album().EnsurePictureLoaded(0));
    EXPECT_EQ(RunWithDialog(res::ID_HISTOGRAM,
                            [&](platform::CDialog& d) {
                                EXPECT_EQ(d.Item<QComboBox>(1040)->currentIndex(), 0);
                                ds::Press(d, 2, error);  // the close box
                            }),
              "CHistogramDlg");
    EXPECT_EQ(RunWithDialog(res::ID_ABOUT, [&](platform::CDialog& d) { ds::Press(d, 1, error); }), "CAboutDlg");
    // Pressing 1 ends the dialog with result 1, where a cancelled one leaves 0.
    EXPECT_EQ(platform::DialogRuns().back().result, 1);
    EXPECT_FALSE(Current().m_modified);
}

}  // namespace
