#include "dialogs/WelcomeDlg.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QTimer>
#include <QMimeData>
#include <QUrl>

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
            // Every way out reads the box, Cancel and Escape too.
            EXPECT_EQ(dlg.m_alwaysShow, !untick);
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
    // The handler holds a reference to asked, so it is removed again before the test ends.
    platform::SetDialogHelpHandler([&](const QString& anchor) { asked = anchor; });
    CWelcomeDlg dlg;
    testsupport::DialogDriver driver;
    driver.Then([](platform::CDialog& d) {
        d.Help();
        // Help leaves the dialog open, so the step must end it.
        d.Cancel();
    });
    dlg.DoModal();
    platform::SetDialogHelpHandler(nullptr);
    EXPECT_EQ(asked, "The_Welcome_Screen");
}

}  // namespace

namespace {

TEST(WelcomeDlg, DroppedFileEndsItWithThePath) {
    CWelcomeDlg dlg;
    testsupport::DialogDriver driver;
    driver.Then([](platform::CDialog& d) {
        // sendEvent delivers at once, so this local object outlives both events that point to it.
        QMimeData data;
        // The space in the name shows that the path comes back as a plain local path, not in URL
        // encoding.
        data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/some folder"))});
        // Qt delivers a drop only to the target its drag entered.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.Window(), &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.Window(), &drop);
        // Should the drop not end it, the test fails instead of waiting.
        QTimer::singleShot(2000, d.Window(), [&d] { d.Cancel(); });
    });
    EXPECT_EQ(dlg.DoModal(), CWelcomeDlg::kDropped);
    EXPECT_EQ(dlg.m_droppedPath, QStringLiteral("/tmp/some folder"));
    EXPECT_TRUE(dlg.m_alwaysShow) << "the box is read as for any row";
}

}  // namespace
