#include "platform/qt/dialog/Dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "platform/qt/dialog/DialogControls.h"
#include "platform/qt/dialog/DialogScript.h"
#include "platform/ui/ScriptedUi.h"
#include "support/TestSupport.h"

namespace {

namespace ds = platform::dialogscript;
using K = res::ControlKind;

const res::DialogTemplate& TestTemplate() {
    // Order matters in this list. The spin 1002 comes right after the edit 1001, which it writes
    // to. The radio 1005 opens the group with kGroup and 1006 continues it, so the group's value
    // is 0 for the first and 1 for the second.
    static const res::DialogTemplate t{999,
                                       0,
                                       140,
                                       120,
                                       "System",
                                       8,
                                       0,
                                       {
                                           {1000, K::Static, 0, 2, 2, 100, 10, res::kNotify, "Click me"},
                                           {1001, K::Edit, 0, 2, 14, 40, 12, res::kNumber},
                                           {1002, K::Spin, 0, 42, 14, 10, 12, res::kAutoBuddy},
                                           {1003, K::Check, 0, 2, 28, 80, 10, 0, "Box"},
                                           {1004, K::Combo, 0, 2, 40, 60, 50, 0, nullptr, {65106, 65107}},
                                           {1005, K::Radio, 0, 2, 54, 40, 10, res::kGroup, "A"},
                                           {1006, K::Radio, 0, 50, 54, 40, 10, 0, "B"},
                                           {1007, K::Slider, 0, 2, 66, 100, 12},
                                           {1008, K::Tree, 0, 2, 80, 100, 24},
                                           {1, K::Button, 0, 60, 106, 36, 12, res::kDefault, "OK"},
                                           {2, K::Button, 0, 100, 106, 36, 12, 0, "Cancel"},
                                       }};
    return t;
}

// Exposes its fields and records its notifications so that a test can compare both after the run.
// `run` must be set before DoModal, because calling an empty std::function throws.
class TestDlg : public platform::CDialog {
public:
    TestDlg() : CDialog(TestTemplate(), nullptr) {}
    const char* ClassName() const override { return "TestDlg"; }

    // The starting values differ from what the tests enter, so a field that was never read back
    // shows up.
    int m_number = 7;
    bool m_box = false;
    int m_combo = 1;
    int m_radio = 0;
    int m_slider = 5;
    std::vector<int> changes, killed, commands;
    std::function<void()> run;  // what the "user" does once the dialog is up

protected:
    // The same list serves both directions: UpdateData(false) copies the fields into the controls,
    // and OK copies the controls into the fields.
    void DoDataExchange(platform::DataExchange& dx) override {
        dx.Number(1001, m_number);
        dx.Check(1003, m_box);
        dx.Index(1004, m_combo);
        dx.Radio(1005, m_radio);
        dx.Position(1007, m_slider);
    }
    void OnInitDialog() override {
        Item<platform::SpinArrows>(1002)->SetRange(1, 30);
        auto* tree = Item<QTreeWidget>(1008);
        // The tree owns the items through their parent, so nothing here deletes them.
        auto* top = new QTreeWidgetItem(tree, {"Top"});
        new QTreeWidgetItem(top, {"Child"});
        CDialog::OnInitDialog();
        // A zero timer fires only when the event loop gets control, so the steps start after this
        // method has returned. With the window as context, the call is dropped if the window goes
        // first.
        QTimer::singleShot(0, Window(), [this] { run(); });
    }
    bool OnCommand(int id) override {
        commands.push_back(id);
        // Claims only the static 1000. OK gets false here and still closes the dialog with its own
        // number.
        return id == 1000;
    }
    void OnChange(int id) override { changes.push_back(id); }
    void OnKillFocus(int id) override { killed.push_back(id); }
};

TEST(Dialog, BuildsControlsInDialogUnitsNamedByNumber) {
    TestDlg dlg;
    dlg.run = [&] {
        const platform::DialogUnits u = dlg.Units();
        QWidget* edit = dlg.GetDlgItem(1001);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName(), "1001");
        // The template gives position 2,14 and size 40 by 12 in dialog units; Units() turns each
        // into pixels, with separate scales across and down.
        EXPECT_EQ(edit->geometry(), QRect(u.X(2), u.Y(14), u.X(40), u.Y(12)));
        EXPECT_EQ(dlg.Window()->size(), QSize(u.X(140), u.Y(120)));
        EXPECT_LE(dlg.Window()->width(), 240);
        EXPECT_EQ(platform::OpenDialog(), &dlg);
        // Writing the fields again writes nothing into controls that show them already.
        dlg.changes.clear();
        dlg.UpdateData(false);
        EXPECT_TRUE(dlg.changes.empty());
        dlg.EndDialog(2);
    };
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(platform::OpenDialog(), nullptr);
    // The run is recorded under ClassName(). Looking at the last entry keeps the check independent
    // of dialogs that other tests ran before.
    ASSERT_FALSE(platform::DialogRuns().empty());
    EXPECT_EQ(platform::DialogRuns().back().name, "TestDlg");
    EXPECT_EQ(platform::DialogRuns().back().result, 2);
}

TEST(Dialog, ScriptLinesChangeControlsAndOkReadsThemBack) {
    TestDlg dlg;
    dlg.run = [&] {
        QString error;
        EXPECT_TRUE(ds::Set(dlg, 1003, "1", error));
        EXPECT_TRUE(ds::Set(dlg, 1004, "0", error));
        EXPECT_TRUE(ds::Set(dlg, 1006, "1", error));
        EXPECT_TRUE(ds::Set(dlg, 1007, "42", error));
        EXPECT_TRUE(ds::Set(dlg, 1008, "Top\\Child", error)) << error.toStdString();
        dlg.changes.clear();
        EXPECT_TRUE(ds::Type(dlg, 1001, "12", error));
        EXPECT_FALSE(ds::Set(dlg, 1004, "5", error));
        EXPECT_FALSE(ds::Press(dlg, 4242, error));
        dlg.GetDlgItem(1007)->setEnabled(false);  // what a user cannot reach, a script cannot either
        EXPECT_FALSE(ds::Set(dlg, 1007, "1", error));
        dlg.GetDlgItem(1007)->setEnabled(true);
        const QJsonObject dump = ds::Dump(dlg);
        const QJsonArray controls = dump["controls"].toArray();
        const QJsonObject tree = testsupport::DumpedControl(controls, 1008),
                          combo = testsupport::DumpedControl(controls, 1004),
                          spin = testsupport::DumpedControl(controls, 1002);
        EXPECT_FALSE(tree.isEmpty() || combo.isEmpty() || spin.isEmpty()) << "a control is missing from the dump";
        EXPECT_EQ(tree["kind"].toString(), "tree");
        EXPECT_EQ(tree["value"].toString(), "Top\\Child");
        EXPECT_EQ(tree["items"].toArray(), (QJsonArray{"Top", "Top\\Child"}));
        EXPECT_EQ(combo["items"].toArray().size(), 2);
        EXPECT_EQ(spin["max"].toInt(), 30);
        EXPECT_TRUE(ds::Press(dlg, 1000, error));  // a clicking static reaches OnCommand
        EXPECT_TRUE(ds::Press(dlg, 1, error));
    };
    EXPECT_EQ(dlg.DoModal(), 1);
    EXPECT_TRUE(dlg.m_box);
    EXPECT_EQ(dlg.m_combo, 0);
    EXPECT_EQ(dlg.m_radio, 1);
    EXPECT_EQ(dlg.m_slider, 42);
    EXPECT_EQ(dlg.m_number, 12);
    // One notification a typed key, after the selection was replaced.
    EXPECT_EQ(std::count(dlg.changes.begin(), dlg.changes.end(), 1001), 2);
    EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), 1000), dlg.commands.end());
}

TEST(Dialog, UnreadableNumberKeepsTheDialogOpenAndEscapeCancels) {
    // Message boxes go to this recorder while it is installed, so the error about the number is
    // counted instead of waiting for a click.
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    TestDlg dlg;
    dlg.run = [&] {
        QString error;
        ASSERT_TRUE(ds::Set(dlg, 1001, "", error));
        ds::Key(dlg, Qt::Key_Return);  // the default button: OK, which cannot read the edit
        // The empty edit cannot become a number, so Return leaves the dialog open after one
        // message box.
        EXPECT_TRUE(dlg.IsRunning());
        EXPECT_EQ(ui.callsOf(platform::ui::ScriptedUi::Kind::MessageBox).size(), 1u);
        // Focus goes to 1003 and then on to 1004, so that 1003 loses it and OnKillFocus is called
        // for it.
        ASSERT_TRUE(ds::Focus(dlg, 1003, error));
        ASSERT_TRUE(ds::Focus(dlg, 1004, error));
        ds::Key(dlg, Qt::Key_Escape);
    };
    EXPECT_EQ(dlg.DoModal(), 2);
    // Escape ends with 2, like Cancel, and copies nothing back, so the 7 from the start is still
    // there.
    EXPECT_EQ(dlg.m_number, 7);
    EXPECT_NE(std::find(dlg.killed.begin(), dlg.killed.end(), 1003), dlg.killed.end());
    // The recorder is a local object and must be unhooked before it is destroyed.
    platform::ui::SetUi(nullptr);
}

TEST(Dialog, SpinWritesItsBuddyAndStaysInRange) {
    TestDlg dlg;
    dlg.run = [&] {
        auto* spin = dlg.Item<platform::SpinArrows>(1002);
        auto* edit = dlg.Item<QLineEdit>(1001);
        // The step starts from the text in the edit: 29 becomes 30, and the second step is held at
        // the top of the range.
        edit->setText("29");
        spin->Step(1);
        spin->Step(1);
        EXPECT_EQ(edit->text(), "30");
        // Below the range the value is pulled up to the lower end, so -4 becomes 1.
        spin->SetPosition(-4);
        EXPECT_EQ(edit->text(), "1");
        dlg.EndDialog(2);
    };
    dlg.DoModal();
}

// Enter presses the push button that has the focus, on any other control the default one; a key
// that reaches the window from its focused control, as a user's key does.
TEST(Dialog, EnterPressesTheFocusedPushButtonElseTheDefaultOne) {
    struct Case {
        int focus;
        int result;
    } cases[] = {{2, 2}, {1, 1}, {1001, 1}, {1003, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focus);
        TestDlg dlg;
        dlg.run = [&] {
            QString error;
            ASSERT_TRUE(ds::Focus(dlg, c.focus, error));
            QWidget* focused = dlg.Window()->focusWidget();
            ASSERT_NE(focused, nullptr);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(focused, &press);
        };
        EXPECT_EQ(dlg.DoModal(), c.result);
    }
    // The script's Enter does the same.
    TestDlg dlg;
    dlg.run = [&] {
        QString error;
        ASSERT_TRUE(ds::Focus(dlg, 2, error));
        ds::Key(dlg, Qt::Key_Return);
    };
    EXPECT_EQ(dlg.DoModal(), 2);
}

// A pressed button takes the focus before its click, as a tap does, so the control that loses it
// runs its handling first; Tab and Backtab walk the tab order.
TEST(Dialog, PressMovesTheFocusFirstAndTabWalksTheOrder) {
    TestDlg dlg;
    std::vector<int> killedBeforeClick;
    int afterTab = 0, afterBacktab = 0;
    dlg.run = [&] {
        QString error;
        ASSERT_TRUE(ds::Focus(dlg, 1001, error));
        dlg.killed.clear();
        ASSERT_TRUE(ds::Press(dlg, 1003, error));
        killedBeforeClick = dlg.killed;
        EXPECT_EQ(dlg.FocusedId(), 1003);
        ds::Key(dlg, Qt::Key_Tab);
        afterTab = dlg.FocusedId();
        ds::Key(dlg, Qt::Key_Backtab);
        afterBacktab = dlg.FocusedId();
        dlg.EndDialog(2);
    };
    dlg.DoModal();
    EXPECT_EQ(killedBeforeClick, std::vector<int>{1001});
    EXPECT_EQ(std::count(dlg.commands.begin(), dlg.commands.end(), 1003), 1);
    EXPECT_EQ(afterTab, 1004);
    EXPECT_EQ(afterBacktab, 1003);
}

}  // namespace
