#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include "DialogPictures.h"
#include "DialogRun.h"
#include "ProgramIdentity.h"
#include "core/ops/ResizeBicubic.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/BrightnessContrastDlg.h"
#include "dialogs/HelpLink.h"
#include "dialogs/HistogramDlg.h"
#include "dialogs/ResizeDlg.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/dialog/DialogControls.h"
#include "platform/qt/dialog/DialogScript.h"
#include "platform/ui/ScriptedUi.h"
#include "res/Strings.h"
#include "res/dialogs/EditDialogTemplates.h"

namespace {

namespace ds = platform::dialogscript;
using dlgtest::Bgr;
using dlgtest::RunModal;
using platform::ui::ScriptedUi;

class EditDialogsTest : public ::testing::Test {
protected:
    // Has to run before any dialog opens, or message boxes and help requests would not reach the
    // recorder and LaunchHelp.
    void SetUp() override {
        platform::ui::SetUi(&ui);
        platform::SetDialogHelpHandler([](const QString& anchor) { dialogs::LaunchHelp(anchor); });
    }
    // Help viewers outlive their dialogs and would be counted by the next test, so they are
    // deleted here. The interface pointer is cleared while ui still exists, and the language goes
    // back to English for tests that changed it.
    void TearDown() override {
        for (platform::HelpViewer* v : platform::HelpViewer::OpenViewers()) delete v;
        platform::SetDialogHelpHandler(nullptr);
        platform::ui::SetUi(nullptr);
        res::SetLanguage(res::Language::English);
    }
    // Reads an edit or a label alike; any other control, or none, gives "?", which matches no
    // expected text.
    static QString Text(platform::CDialog& d, int id) {
        if (auto* edit = d.Item<QLineEdit>(id)) return edit->text();
        if (auto* label = d.Item<QLabel>(id)) return label->text();
        return QStringLiteral("?");
    }
    static std::vector<QString> HelpAnchorsOpen() {
        std::vector<QString> anchors;
        for (const platform::HelpViewer* v : platform::HelpViewer::OpenViewers())
            anchors.push_back(v->Request().anchor);
        return anchors;
    }
    ScriptedUi ui;
    // Filled by the script calls; the tests look only at their return values.
    QString error;
};

// --- brightness and contrast ---

TEST_F(EditDialogsTest, PreviewsOfTheLongerSideEighty) {
    // The longer side becomes 80 in both directions: 1600 x 1200 shrinks by 20 to 80 x 60, and 40
    // x 20 doubles to 80 x 40.
    for (auto [w, h, pw, ph] : {std::tuple{1600, 1200, 80, 60}, std::tuple{40, 20, 80, 40}}) {
        auto image = dlgtest::Flat(w, h, {1, 2, 3});
        dialogs::CBrightnessContrastDlg dlg;
        dlg.SetPicture(image.get());
        ASSERT_TRUE(dlg.m_originalPreview && dlg.m_modifiedPreview);
        EXPECT_EQ(dlg.m_modifiedPreview->Width(), pw);
        EXPECT_EQ(dlg.m_modifiedPreview->Height(), ph);
        EXPECT_EQ(dlg.m_originalPreview->Height(), ph);
    }
}

TEST_F(EditDialogsTest, SlidersDrivePreviewAndResult) {
    auto image = dlgtest::Flat(40, 20, {100, 150, 200});
    dialogs::CBrightnessContrastDlg dlg;
    dlg.SetPicture(image.get());
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(Text(dlg, 1009), "0");
        // Brightness and contrast, then red, green and blue.
        const struct {
            int id, min, max, page;
        } sliders[] = {{1007, -100, 100, 10}, {1008, -100, 100, 10}, {1004, -255, 255, 25},
                       {1005, -255, 255, 25}, {1006, -255, 255, 25}};
        for (const auto& s : sliders) {
            SCOPED_TRACE(s.id);
            const QSlider* slider = dlg.Item<QSlider>(s.id);
            ASSERT_NE(slider, nullptr);
            EXPECT_EQ(slider->minimum(), s.min);
            EXPECT_EQ(slider->maximum(), s.max);
            EXPECT_EQ(slider->pageStep(), s.page);
            EXPECT_EQ(slider->value(), 0);
        }
        ASSERT_TRUE(ds::Set(dlg, 1007, "100", error));
        ASSERT_TRUE(ds::Set(dlg, 1008, "20", error));
        ASSERT_TRUE(ds::Set(dlg, 1004, "100", error));
        ASSERT_TRUE(ds::Set(dlg, 1006, "-50", error));
        EXPECT_EQ(Text(dlg, 1009), "100");
        EXPECT_EQ(Text(dlg, 1011), "20");
        const Bgr p = dlgtest::PixelAt(*dlg.m_modifiedPreview, 40, 20);
        EXPECT_EQ(p.b, 255);
        EXPECT_EQ(p.g, 255);
        EXPECT_EQ(p.r, 220);
        // Drawn: the modified preview above, framed in orange, the original below.
        const QImage shot = dlg.Window()->grab().toImage();
        const QPoint at = dlg.PreviewOrigin(dlg.Window()->height());
        EXPECT_EQ(shot.pixelColor(at + QPoint(5, 5)), QColor(220, 255, 255));
        EXPECT_EQ(shot.pixelColor(at - QPoint(1, 1)), QColor(255, 130, 70));
        EXPECT_EQ(shot.pixelColor(at + QPoint(5, dlg.Window()->height() / 2 + 5)), QColor(200, 150, 100));
        EXPECT_EQ(dlg.GetDlgItem(1015)->geometry(), QRect(0, at.y() + 40 + 5, 120, 15));
        // A key moves a slider and notifies as a drag does.
        ASSERT_TRUE(ds::Focus(dlg, 1007, error));
        ds::Key(dlg, Qt::Key_Left);
        EXPECT_EQ(Text(dlg, 1009), "99");
        ASSERT_TRUE(ds::Press(dlg, 1, error));
    });
    ASSERT_EQ(result, 1);
    EXPECT_FALSE(dlg.m_modifiedPreview);  // released with the dialog
    EXPECT_EQ(dlg.m_brightness, 99);
    ASSERT_TRUE(dialogs::ApplyTone(*image, dlg.Settings()));
    const Bgr q = dlgtest::PixelAt(*image->m_pixels->bitmap, 3, 3);
    EXPECT_EQ(q.b, 255);
    EXPECT_EQ(q.g, 255);
    EXPECT_EQ(q.r, 155);
}

// A number typed into an edit drives its slider and the preview, pulled into the slider's range.
TEST_F(EditDialogsTest, RedAtTheTopAndTypedEditsDriveTheSliders) {
    auto image = dlgtest::Flat(8, 8, {10, 20, 30});
    dialogs::CBrightnessContrastDlg dlg;
    dlg.SetPicture(image.get());
    ASSERT_EQ(RunModal(dlg,
                       [&] {
                           ASSERT_TRUE(ds::Set(dlg, 1004, "-255", error));
                           ASSERT_TRUE(ds::Type(dlg, 1009, "55", error));
                           EXPECT_EQ(dlg.Item<QSlider>(1007)->value(), 55);
                           EXPECT_EQ(dlgtest::PixelAt(*dlg.m_modifiedPreview, 0, 0).b, 10 + 55);
                           ASSERT_TRUE(ds::Type(dlg, 1011, "-300", error));
                           EXPECT_EQ(dlg.Item<QSlider>(1008)->value(), -100);
                           EXPECT_EQ(Text(dlg, 1011), "-100");
                           ASSERT_TRUE(ds::Type(dlg, 1011, "-", error));  // no number yet: nothing moves
                           EXPECT_EQ(dlg.Item<QSlider>(1008)->value(), -100);
                           ASSERT_TRUE(ds::Type(dlg, 1011, "", error));
                           ASSERT_TRUE(ds::Focus(dlg, 1007, error));  // left: the edit shows the slider
                           EXPECT_EQ(Text(dlg, 1011), "-100");
                           ASSERT_TRUE(ds::Type(dlg, 1011, "0", error));
                           ds::Key(dlg, Qt::Key_Return);
                       }),
              1);
    EXPECT_EQ(dlg.m_brightness, 55);
    EXPECT_EQ(dlg.m_contrast, 0);
    EXPECT_EQ(dlg.m_red, -255);
    ASSERT_TRUE(dialogs::ApplyTone(*image, dlg.Settings()));
    EXPECT_EQ(dlgtest::PixelAt(*image->m_pixels->bitmap, 7, 7).r, 255);
    EXPECT_EQ(dlgtest::PixelAt(*image->m_pixels->bitmap, 7, 7).g, 20 + 55);
}

// The cancel button and Escape must act alike: result 0, previews released, picture untouched. The
// slider is moved first, so a change that leaked into the picture would show.
TEST_F(EditDialogsTest, CancelEscapeAndHelp) {
    auto image = dlgtest::Flat(8, 8, {10, 20, 30});
    for (const char* how : {"1003", "escape"}) {
        dialogs::CBrightnessContrastDlg dlg;
        dlg.SetPicture(image.get());
        const int result = RunModal(dlg, [&] {
            ds::Set(dlg, 1007, "50", error);
            dlg.Help();
            // The viewer belongs to the dialog while it is up, so its modality leaves the viewer usable.
            EXPECT_EQ(platform::HelpViewer::OpenViewers().back()->parentWidget(), dlg.Window());
            if (QString::fromLatin1(how) == "1003")
                ds::Press(dlg, 1003, error);
            else
                ds::Key(dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(result, 0) << how;
        EXPECT_FALSE(dlg.m_originalPreview) << how;
    }
    // Still the original red after brightness 50 was set and cancelled twice.
    EXPECT_EQ(dlgtest::PixelAt(*image->m_pixels->bitmap, 0, 0).r, 30);
    // Both viewers outlived their dialogs.
    EXPECT_EQ(platform::HelpViewer::OpenViewers().back()->parentWidget(), nullptr);
    // One viewer per pass, both on the same topic.
    EXPECT_EQ(HelpAnchorsOpen(), (std::vector<QString>{"Editing_Images", "Editing_Images"}));
}

// A preview that cannot be made is not shown; the sliders and OK work as usual.
TEST_F(EditDialogsTest, WithoutPreviewsTheDialogStillWorks) {
    auto image = dlgtest::Flat(400, 300, {10, 20, 30});
    dialogs::CBrightnessContrastDlg dlg;
    // An 80 x 60 preview needs 14400 bytes, so this limit makes its allocation fail. The picture
    // is created before the limit applies.
    platform::Bitmap::SetAllocationLimit(1000);
    dlg.SetPicture(image.get());
    // The limit is global; it is raised again before the dialog runs so that only the previews are
    // affected.
    platform::Bitmap::SetAllocationLimit(size_t(1) << 30);
    EXPECT_FALSE(dlg.m_originalPreview);
    EXPECT_FALSE(dlg.m_modifiedPreview);
    ASSERT_EQ(RunModal(dlg, [&] {
                  ASSERT_TRUE(ds::Set(dlg, 1008, "-40", error));
                  EXPECT_EQ(Text(dlg, 1011), "-40");
                  ds::Press(dlg, 1, error);
              }),
              1);
    EXPECT_EQ(dlg.m_contrast, -40);
}

// --- histogram ---

TEST_F(EditDialogsTest, HistogramOfPureRed) {
    auto image = dlgtest::Flat(20, 10, {0, 0, 255});
    dialogs::CHistogramDlg dlg;
    dlg.SetPicture(image.get());
    RunModal(dlg, [&] {
        EXPECT_EQ(dlg.Item<QComboBox>(1040)->currentIndex(), 0);
        EXPECT_EQ(Text(dlg, 1041), "76.00");
        EXPECT_EQ(Text(dlg, 1042), "76");
        ASSERT_TRUE(ds::Set(dlg, 1040, "1", error));
        EXPECT_EQ(Text(dlg, 1041), "255.00");
        EXPECT_EQ(Text(dlg, 1042), "255");
        const QImage shot = dlg.Window()->grab().toImage();
        // The bars cover 204 columns for 256 bins, from x to x + 203, so the last column shows bin
        // 255 and x + 204 lies just outside.
        const int x = dialogs::CHistogramDlg::BarsLeft(dlg.Window()->width());
        EXPECT_EQ(shot.pixelColor(x + 203, 90), QColor(255, 0, 0));       // bin 255, full height
        EXPECT_EQ(shot.pixelColor(x + 100, 120), QColor(170, 190, 255));  // above an empty bin
        // An empty bin still has a black pixel on the base line.
        EXPECT_EQ(shot.pixelColor(x + 100, 189), QColor(0, 0, 0));        // its bottom pixel
        EXPECT_EQ(shot.pixelColor(x - 1, 150), QColor(0, 0, 0));
        EXPECT_EQ(shot.pixelColor(x + 204, 150), QColor(196, 196, 196));
        EXPECT_EQ(shot.pixelColor(x - 2, 150), QColor(195, 125, 3));
        // There is no blue in the picture, so all its pixels are in bin 0 and the mean is 0.
        ASSERT_TRUE(ds::Set(dlg, 1040, "3", error));
        EXPECT_EQ(Text(dlg, 1041), "0.00");
        ASSERT_TRUE(ds::Set(dlg, 1040, "0", error));
        EXPECT_EQ(Text(dlg, 1041), "76.00");
        // Both the direct call and F1 must leave the list of open viewers empty.
        dlg.Help();  // the histogram has no help
        ds::Key(dlg, Qt::Key_F1);
    });
    EXPECT_TRUE(HelpAnchorsOpen().empty());
}

// Fewer than 50 pixels: bars of a unit of 1 pixel, no division by zero.
TEST_F(EditDialogsTest, HistogramOfASevenBySevenPicture) {
    // 49 pixels divided by 50 is 0 in whole numbers, which is why the unit has a lower bound of 1.
    auto image = dlgtest::Flat(7, 7, {0, 0, 255});
    dialogs::CHistogramDlg dlg;
    dlg.SetPicture(image.get());
    RunModal(dlg, [&] {
        // All 49 pixels are in this one bin: 49 units times 100 gives 4900. The drawn bar still
        // ends at the same top row as in the larger picture.
        EXPECT_EQ(dlg.m_barHeights[kHistRed][255], 4900);
        ASSERT_TRUE(ds::Set(dlg, 1040, "1", error));
        const QImage shot = dlg.Window()->grab().toImage();
        EXPECT_EQ(shot.pixelColor(dialogs::CHistogramDlg::BarsLeft(dlg.Window()->width()) + 203, 90), QColor(255, 0, 0));
    });
}

// Half black and half white gives a green mean of (8 * 0 + 8 * 255) / 16 = 127.5, written with a
// point in French too. White counts as 254 in choice 0 but as 255 in green.
TEST_F(EditDialogsTest, HistogramMeanInFrench) {
    res::SetLanguage(res::Language::French);
    auto image = dlgtest::MakePicture(8, 2, [](int x, int) {
        return x < 4 ? Bgr{0, 0, 0} : Bgr{255, 255, 255};
    });
    dialogs::CHistogramDlg dlg;
    dlg.SetPicture(image.get());
    RunModal(dlg, [&] {
        EXPECT_EQ(Text(dlg, 1042), "254");
        ASSERT_TRUE(ds::Set(dlg, 1040, "2", error));
        EXPECT_EQ(Text(dlg, 1041), "127.50");
        EXPECT_EQ(Text(dlg, 1042), "255");
        EXPECT_EQ(dlg.Item<QComboBox>(1040)->currentText(), "Vert");
    });
}

// --- resize ---

TEST_F(EditDialogsTest, ResizeOpensAndFollowsTheTypedWidth) {
    dialogs::CResizeDlg dlg;
    dlg.SetOriginalSize(640, 480);
    RunModal(dlg, [&] {
        EXPECT_EQ(Text(dlg, 1027), "640");
        EXPECT_EQ(Text(dlg, 1029), "480");
        EXPECT_TRUE(dlg.Item<QAbstractButton>(1018)->isChecked());
        EXPECT_FALSE(dlg.Item<QAbstractButton>(1017)->isChecked());
        EXPECT_TRUE(dlg.Item<QAbstractButton>(1019)->isChecked());
        EXPECT_EQ(dlg.Item<QComboBox>(1032)->currentText(), "Bicubic");
        EXPECT_EQ(dlg.Item<QComboBox>(1032)->itemText(1), "Fast Linear");
        EXPECT_EQ(dlg.Item<platform::SpinArrows>(1028)->Max(), 2000);
        ASSERT_TRUE(ds::Type(dlg, 1027, "320", error));
        EXPECT_EQ(Text(dlg, 1029), "240");
        // A spin step changes the edit, and the other side follows.
        dlg.Item<platform::SpinArrows>(1028)->Step(1);
        EXPECT_EQ(Text(dlg, 1027), "321");
        // 321 * 480 / 640 is 240.75, cut to 240.
        EXPECT_EQ(Text(dlg, 1029), "240");
        ASSERT_TRUE(ds::Press(dlg, 1017, error));  // Percent
        // The current size is converted, not reset: 321 of 640 is 50.2 percent, shown as 50.
        EXPECT_EQ(Text(dlg, 1027), "50");
        EXPECT_EQ(Text(dlg, 1029), "50");
        // Restores the size but not the unit, so both edits read 100 and Percent stays selected.
        ASSERT_TRUE(ds::Press(dlg, 1039, error));  // Original
        EXPECT_EQ(Text(dlg, 1027), "100");
        EXPECT_EQ(Text(dlg, 1029), "100");
        EXPECT_TRUE(dlg.Item<QAbstractButton>(1017)->isChecked());
        EXPECT_FALSE(dlg.Item<QAbstractButton>(1018)->isChecked());
        // The limits of 10 and 2000 pixels become percentages, rounded inwards so that no allowed
        // percentage leaves them. For a width of 640, 1.56 goes up to 2 and 312.5 down to 312; for
        // a height of 480, 2.08 goes up to 3 and 416.7 down to 416.
        EXPECT_EQ(dlg.Item<platform::SpinArrows>(1028)->Min(), 2);
        EXPECT_EQ(dlg.Item<platform::SpinArrows>(1028)->Max(), 312);
        EXPECT_EQ(dlg.Item<platform::SpinArrows>(1030)->Min(), 3);
        EXPECT_EQ(dlg.Item<platform::SpinArrows>(1030)->Max(), 416);
        ASSERT_TRUE(ds::Press(dlg, 1036, error));  // 320x240
        EXPECT_EQ(Text(dlg, 1027), "50");
        EXPECT_EQ(Text(dlg, 1029), "50");
        ASSERT_TRUE(ds::Set(dlg, 1032, "1", error));
        ASSERT_TRUE(ds::Press(dlg, 1, error));
    });
    // Results are in pixels although the edits showed percentages at the end.
    EXPECT_EQ(dlg.m_newWidth, 320);
    EXPECT_EQ(dlg.m_newHeight, 240);
    EXPECT_EQ(dlg.m_resampleType, 1);
}

// Button 1038 asks for 800 x 600. Without aspect both sides are taken as they are; with aspect the
// width wins and the height follows: 800 * 500 / 1000 = 400.
TEST_F(EditDialogsTest, ResizePresetsWithAndWithoutAspect) {
    struct Case {
        int w, h;
        bool aspect;
        int ew, eh;
    } cases[] = {{1024, 768, false, 800, 600}, {1000, 500, true, 800, 400}};
    for (const Case& c : cases) {
        dialogs::CResizeDlg dlg;
        dlg.SetOriginalSize(c.w, c.h);
        ASSERT_EQ(RunModal(dlg,
                           [&] {
                               // The box must be set before the preset is pressed, since the
                               // preset reads it.
                               ASSERT_TRUE(ds::Set(dlg, 1019, c.aspect ? "1" : "0", error));
                               ASSERT_TRUE(ds::Press(dlg, 1038, error));
                               EXPECT_EQ(Text(dlg, 1027).toInt(), c.ew);
                               EXPECT_EQ(Text(dlg, 1029).toInt(), c.eh);
                               ASSERT_TRUE(ds::Press(dlg, 1, error));
                           }),
                  1);
        EXPECT_EQ(dlg.m_newWidth, c.ew);
        EXPECT_EQ(dlg.m_newHeight, c.eh);
    }
}

TEST_F(EditDialogsTest, ResizeClampsOnLeavingAndOnEnter) {
    dialogs::CResizeDlg dlg;
    dlg.SetOriginalSize(640, 480);
    RunModal(dlg, [&] {
        ASSERT_TRUE(ds::Type(dlg, 1027, "5", error));
        // Moving the focus away is what triggers the limit: 5 becomes 10. The height follows as 10
        // * 480 / 640 = 7.5, cut to 7, and is not itself raised to 10.
        ASSERT_TRUE(ds::Focus(dlg, 1029, error));
        EXPECT_EQ(Text(dlg, 1027), "10");
        EXPECT_EQ(Text(dlg, 1029), "7");
        ASSERT_TRUE(ds::Type(dlg, 1027, "3000", error));
        ASSERT_TRUE(ds::Focus(dlg, 1019, error));
        EXPECT_EQ(Text(dlg, 1027), "2000");
        EXPECT_EQ(Text(dlg, 1029), "1500");
        // An emptied edit is no error while typing; leaving it is.
        ASSERT_TRUE(ds::Type(dlg, 1029, "", error));
        ASSERT_TRUE(ds::Set(dlg, 1029, "", error));
        EXPECT_TRUE(ui.callsOf(ScriptedUi::Kind::MessageBox).empty());
        ASSERT_TRUE(ds::Focus(dlg, 1027, error));
        // Exactly one message when the empty edit loses the focus, and the dialog stays open.
        EXPECT_EQ(ui.callsOf(ScriptedUi::Kind::MessageBox).size(), 1u);
        EXPECT_TRUE(dlg.IsRunning());
        // Width 0 confirmed with Enter in the edit: pulled in, no side of 0.
        ASSERT_TRUE(ds::Set(dlg, 1029, "1500", error));
        ASSERT_TRUE(ds::Type(dlg, 1027, "0", error));
        ds::Key(dlg, Qt::Key_Return);
    });
    EXPECT_EQ(dlg.m_newWidth, 10);
    EXPECT_EQ(dlg.m_newHeight, 7);
}

// Cancelling leaves an emptied edit without a complaint.
TEST_F(EditDialogsTest, ResizeCancelWithAnEmptiedEdit) {
    // A key of 0 stands for pressing button 2 instead; both ways must return 2. The edit has the
    // focus and is empty, so closing the dialog could easily trigger the complaint about leaving
    // it.
    for (int key : {int(Qt::Key_Escape), 0}) {
        dialogs::CResizeDlg dlg;
        dlg.SetOriginalSize(640, 480);
        EXPECT_EQ(RunModal(dlg, [&] {
                      ASSERT_TRUE(ds::Type(dlg, 1027, "", error));  // focused
                      ASSERT_TRUE(ds::Set(dlg, 1027, "", error));
                      if (key)
                          ds::Key(dlg, key);
                      else
                          ds::Press(dlg, 2, error);
                  }),
                  2);
    }
    EXPECT_TRUE(ui.callsOf(ScriptedUi::Kind::MessageBox).empty());
}

// A tap on OK with an emptied edit: leaving the edit complains once and keeps the focus there, and
// the tap goes no further.
TEST_F(EditDialogsTest, ResizeOkWithAnEmptiedEditComplainsOnce) {
    dialogs::CResizeDlg dlg;
    dlg.SetOriginalSize(640, 480);
    bool running = false;
    int focused = 0;
    RunModal(dlg, [&] {
        ASSERT_TRUE(ds::Type(dlg, 1027, "", error));
        ASSERT_TRUE(ds::Set(dlg, 1027, "", error));
        ASSERT_TRUE(ds::Press(dlg, 1, error));
        running = dlg.IsRunning();
        focused = dlg.FocusedId();
    });
    EXPECT_TRUE(running);
    EXPECT_EQ(focused, 1027);
    EXPECT_EQ(ui.callsOf(ScriptedUi::Kind::MessageBox).size(), 1u);
}

TEST_F(EditDialogsTest, ResizeOpensAboveTheLimitsAndTinyPictures) {
    dialogs::CResizeDlg big;
    big.SetOriginalSize(3000, 2500);
    RunModal(big, [&] {
        EXPECT_EQ(Text(big, 1027), "3000");
        EXPECT_EQ(Text(big, 1029), "2500");
        // The unit buttons' own handling, the focus left in the width edit.
        big.Click(1017);
        EXPECT_EQ(Text(big, 1027), "100");
        big.Click(1018);
        EXPECT_EQ(Text(big, 1027), "3000");
        // A tap on Percent takes the focus first: the width is pulled into its limits, the height
        // follows, and then the unit changes.
        ASSERT_TRUE(ds::Press(big, 1017, error));
        EXPECT_EQ(Text(big, 1027), "67");
        EXPECT_EQ(Text(big, 1029), "67");
    });
    dialogs::CResizeDlg tiny;
    tiny.SetOriginalSize(2, 2);
    ASSERT_EQ(RunModal(tiny,
                       [&] {
                           ASSERT_TRUE(ds::Type(tiny, 1027, "20", error));
                           EXPECT_EQ(Text(tiny, 1029), "20");
                           // Percent of a 2-pixel side goes far beyond 16 bits.
                           ASSERT_TRUE(ds::Press(tiny, 1017, error));
                           EXPECT_EQ(Text(tiny, 1027), "1000");
                           EXPECT_EQ(tiny.Item<platform::SpinArrows>(1028)->Max(), 100000);
                           ASSERT_TRUE(ds::Press(tiny, 1, error));
                       }),
              1);
    EXPECT_EQ(tiny.m_newWidth, 20);
    EXPECT_EQ(tiny.m_newHeight, 20);
    auto image = dlgtest::Flat(2, 2, {9, 8, 7});
    ASSERT_TRUE(ResizeBicubic(*image, tiny.m_newWidth, tiny.m_newHeight));
    EXPECT_EQ(image->m_pixels->width, 20);
    EXPECT_EQ(dlgtest::PixelAt(*image->m_pixels->bitmap, 19, 19).r, 7);
}

// --- about ---

TEST_F(EditDialogsTest, AboutInBothLanguages) {
    for (auto [language, title] : {std::pair{res::Language::English, "About Orvanel"},
                                   std::pair{res::Language::French, "À Propos Orvanel"}}) {
        res::SetLanguage(language);
        dialogs::CAboutDlg dlg;
        const int result = RunModal(dlg, [&] {
            EXPECT_EQ(Text(dlg, 1013), QString::fromUtf8(title));
            EXPECT_EQ(dlg.Window()->windowTitle(), "About ovView");
            EXPECT_EQ(Text(dlg, 1091), QStringLiteral("Version " ORVANEL_VERSION));  // as --version says
            const QImage shot = dlg.Window()->grab().toImage();
            EXPECT_EQ(shot.pixelColor(dlg.Window()->width() - 2, 10), QColor(195, 125, 3));
            EXPECT_EQ(shot.pixelColor(2, 40), QColor(70, 70, 100));
            // White text straight on the dark body, with no box of another colour behind it.
            const QRect r = dlg.GetDlgItem(1090)->geometry();
            bool white = false;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    white = white || c.lightness() > 200;
                    if (c != QColor(70, 70, 100) && c.red() != c.green()) ADD_FAILURE() << x << "," << y;
                }
            EXPECT_TRUE(white);
            ds::Key(dlg, Qt::Key_F1);
            ds::Key(dlg, Qt::Key_Return);
        });
        EXPECT_EQ(result, 1);
    }
    EXPECT_EQ(HelpAnchorsOpen(),
              (std::vector<QString>{"About_Belvaresco_Digital_Orvanel", "About_Belvaresco_Digital_Orvanel"}));
    EXPECT_EQ(platform::HelpViewer::OpenViewers().back()->Request().language, "fr");
}

}  // namespace
