#include "dialogs/WelcomeDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>

#include "support/DialogDriver.h"

namespace {

struct Case {
    QString line;
    int result;
};

TEST(WelcomeDlg, EachRowButtonAndLabelGivesItsResultAndReadsTheBox) {
    const Case cases[] = {{"press 1002", 1}, {"press 1009", 1}, {"press 1003", 2}, {"press 1010", 2},
                          {"press 1004", 3}, {"press 1011", 3}, {"press 1005", 4}, {"press 1013", 4},
                          {"press 1", 1},    {"press 2", 2},    {"key escape", 2}};
    for (const Case& c : cases) {
        for (bool untick : {false, true}) {
            SCOPED_TRACE(c.line.toStdString() + (untick ? " unticked" : ""));
            CWelcomeDlg dlg;
            testsupport::DialogDriver driver;
            bool shownChecked = false;
            int focused = 0;
            driver.Then([&](platform::CDialog& d) {
                shownChecked = d.Item<QCheckBox>(1007)->isChecked();
                if (untick) testsupport::DialogDriver::Do(d, "set 1007 0");
                testsupport::DialogDriver::Do(d, c.line);
                focused = d.FocusedId();
            });
            EXPECT_EQ(dlg.DoModal(), c.result);
            EXPECT_TRUE(shownChecked);
            // Cancel reads nothing: the field keeps its start value.
            const bool cancelled = c.line == "press 2" || c.line == "key escape";
            EXPECT_EQ(dlg.m_alwaysShow, cancelled ? false : !untick);
            // A label moves the focus to its row's picture button.
            if (c.line == "press 1011") {
                EXPECT_EQ(focused, 1004);
            }
        }
    }
}

}  // namespace

namespace {

TEST(WelcomeDlg, HelpOpensTheWelcomeTopic) {
    QString asked;
    platform::SetDialogHelpHandler([&](const QString& anchor) { asked = anchor; });
    CWelcomeDlg dlg;
    testsupport::DialogDriver driver;
    driver.Then([](platform::CDialog& d) {
        d.Help();
        d.Cancel();
    });
    dlg.DoModal();
    platform::SetDialogHelpHandler(nullptr);
    EXPECT_EQ(asked, "The_Welcome_Screen");
}

}  // namespace
