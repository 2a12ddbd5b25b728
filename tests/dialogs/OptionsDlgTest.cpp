/*
 * Follows the settings into the options dialog and back out. FillFrom loads them, DoModal runs the
 * dialog with scripted steps, and ApplyTo writes the choices back; RunOptions chains the three and
 * skips the last unless the dialog ended with OK. A confirmed run also updates the process-wide
 * g_jpegQuality and g_lzwCompression.
 */
#include "dialogs/OptionsDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "core/CodecSettings.h"
#include "platform/ui/ScriptedUi.h"
#include "settings/Settings.h"
#include "support/DialogDriver.h"

namespace {

Settings Defaults() {
    Settings s;
    s.showWelcome = 1;
    s.prebufferImages = 1;
    // 0 means no downscaling; in the tests below 3 goes with 800x600 and 4 with 1024x768.
    s.rescaleType = 0;
    s.slideShowDelay = 5;
    s.jpegQuality = 1;
    s.lzwCompression = 0;
    return s;
}

struct Shown {
    bool listEnabled = true;
    QString listText;
    // QComboBox reports -1 when nothing is selected, so the start value cannot pass for a real
    // choice.
    int quality = -1;
};

// Runs the dialog on `s` with the steps; true when it ended with OK, and the settings then changed.
bool RunOptions(Settings& s, std::initializer_list<QString> lines, Shown* shown = nullptr,
                QString* delayShown = nullptr) {
    COptionsDlg dlg;
    dlg.FillFrom(s);
    testsupport::DialogDriver driver;
    std::vector<QString> steps(lines);
    driver.Then([&](platform::CDialog& d) {
        // The controls are read before the steps run, so shown holds what the dialog opened with.
        if (shown) {
            shown->listEnabled = d.GetDlgItem(1058)->isEnabled();
            shown->listText = d.Item<QComboBox>(1058)->currentText();
            shown->quality = d.Item<QComboBox>(1062)->currentIndex();
        }
        for (const QString& line : steps) {
            // This line is handled here and not by the driver, as it reads a value out at its
            // exact place among the steps.
            if (line == "read delay" && delayShown)
                *delayShown = d.Item<QLineEdit>(1061)->text();
            else
                testsupport::DialogDriver::Do(d, line);
        }
    });
    // Any result but OK returns before ApplyTo, which leaves s as the caller passed it.
    if (dlg.DoModal() != 1) return false;
    dlg.ApplyTo(s);
    return true;
}

TEST(OptionsDlg, DownscaleOffShowsTheGreyedMiddleSizeAndCheckingItPicksThatSize) {
    Settings s = Defaults();
    Shown shown;
    // Ticking 1057 without touching the list takes the size the disabled list already showed,
    // 800x600, which is stored as 3.
    ASSERT_TRUE(RunOptions(s, {"set 1057 1", "press 1"}, &shown));
    EXPECT_FALSE(shown.listEnabled);
    EXPECT_EQ(shown.listText, "800x600");
    EXPECT_EQ(shown.quality, 1);
    EXPECT_EQ(s.rescaleType, 3);
}

TEST(OptionsDlg, DownscaleOnShowsItsSizeAndUncheckingItTurnsItOff) {
    Settings s = Defaults();
    s.rescaleType = 4;
    Shown shown;
    ASSERT_TRUE(RunOptions(s, {"set 1057 0", "press 1"}, &shown));
    EXPECT_TRUE(shown.listEnabled);
    EXPECT_EQ(shown.listText, "1024x768");
    // Off is stored in the same field as the size, so the earlier 4 is not kept.
    EXPECT_EQ(s.rescaleType, 0);
}

TEST(OptionsDlg, TheDelayIsClampedWhenItsEditLosesTheFocus) {
    struct Case {
        QString typed;
        int delay;
    };
    // The range is 1 to 30: 45 comes down to 30, 0 goes up to 1, and 12 stays.
    for (const Case& c : {Case{"45", 30}, Case{"0", 1}, Case{"12", 12}}) {
        SCOPED_TRACE(c.typed.toStdString());
        Settings s = Defaults();
        QString shown;
        // Order matters: moving the focus to 1062 triggers the clamping, so the delay is read
        // after that and before OK closes the dialog.
        ASSERT_TRUE(
            RunOptions(s, {"type 1061 " + c.typed, "focus 1062", "read delay", "press 1"}, nullptr, &shown));
        EXPECT_EQ(shown, QString::number(c.delay));
        EXPECT_EQ(s.slideShowDelay, c.delay);
    }
    // Confirmed from the keyboard while the edit keeps the focus, the value is taken as typed.
    Settings s = Defaults();
    ASSERT_TRUE(RunOptions(s, {"type 1061 45", "key enter"}));
    EXPECT_EQ(s.slideShowDelay, 45);
}

TEST(OptionsDlg, OkCopiesEveryChoiceAndTheWritersCopiesCancelChangesNothing) {
    Settings s = Defaults();
    ASSERT_TRUE(RunOptions(
        s, {"set 1007 0", "set 1054 0", "set 1064 1", "set 1065 1", "set 1062 2", "set 1066 1", "press 1"}));
    EXPECT_EQ(s.showWelcome, 0);
    EXPECT_EQ(s.prebufferImages, 0);
    EXPECT_EQ(s.slideShowAutoRotate, 1);
    EXPECT_EQ(s.slideShowPanScan, 1);
    EXPECT_EQ(s.jpegQuality, 2);
    EXPECT_EQ(s.lzwCompression, 1);
    // Both globals keep these values after the test, so a test that depends on others must set
    // them itself.
    EXPECT_EQ(g_jpegQuality, 2);
    EXPECT_EQ(g_lzwCompression, 1);

    Settings before = Defaults();
    Settings after = before;
    EXPECT_FALSE(RunOptions(after, {"set 1007 0", "set 1062 0", "press 2"}));
    EXPECT_EQ(after.showWelcome, before.showWelcome);
    EXPECT_EQ(after.jpegQuality, before.jpegQuality);
}

TEST(OptionsDlg, AnEmptyDelayIsRefusedAndTheDialogStaysOpen) {
    platform::ui::ScriptedUi ui;
    // The scripted interface records the message box instead of showing one that would wait for a
    // user. It is a local object, so it must be unregistered before the test returns.
    platform::ui::SetUi(&ui);
    Settings s = Defaults();
    bool stillOpen = false;
    // RunOptions is not used because the step has to ask the open dialog whether it is still
    // running.
    COptionsDlg dlg;
    dlg.FillFrom(s);
    testsupport::DialogDriver driver;
    driver.Then([&](platform::CDialog& d) {
        // Nothing follows the space after the number, so the edit is emptied.
        testsupport::DialogDriver::Do(d, "set 1061 ");
        testsupport::DialogDriver::Do(d, "press 1");
        stillOpen = d.IsRunning();
        // The refused OK left the dialog running. Cancel ends it with 2, and it must come after
        // IsRunning is read.
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(ui.callsOf(platform::ui::ScriptedUi::Kind::MessageBox).empty());
    platform::ui::SetUi(nullptr);
}

}  // namespace
