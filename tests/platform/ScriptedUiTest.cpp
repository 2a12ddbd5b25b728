#include <gtest/gtest.h>

#include <thread>

#include "platform/ui/ScriptedUi.h"

using namespace platform::ui;
using Kind = ScriptedUi::Kind;

namespace {

// Installs a scripted ui for one test.
struct Installed {
    ScriptedUi ui;
    Installed() { SetUi(&ui); }
    // Runs before the ui member is destroyed, so Ui() is not left with a dead object, even when a
    // failed ASSERT ends the test early.
    ~Installed() { SetUi(nullptr); }
};

PopupItem Item(int command, const char* text) {
    PopupItem item;
    item.command = command;
    item.text = QString::fromUtf8(text);
    return item;
}

std::vector<PopupItem> ActionLikeMenu() {
    // An entry with children opens a sub-menu and has no command of its own, and a default
    // PopupItem is a separator. That makes four entries at the top level, the last of them
    // disabled.
    PopupItem rotate = Item(0, "Rotate");
    rotate.children = {Item(32787, "90° Clockwise"), Item(32788, "90° Counter Clockwise")};
    PopupItem disabled = Item(32905, "Darken");
    disabled.enabled = false;
    return {Item(32897, "Send..."), PopupItem(), rotate, disabled};
}

}  // namespace

TEST(ScriptedUi, MessageBoxesTakeQueuedAnswersAndAreRecorded) {
    Installed s;
    // Answers are used in the order they were queued, one for each box.
    s.ui.QueueAnswer(Answer::Cancel);
    s.ui.QueueAnswer(Answer::Yes);
    EXPECT_EQ(Ui().MessageBox(QStringLiteral("Delete?"), QStringLiteral("Delete Files"), Buttons::OkCancel,
                              Icon::Warning),
              Answer::Cancel);
    EXPECT_EQ(Ui().MessageBox(QStringLiteral("Save?"), QString(), Buttons::YesNoCancel, Icon::Question),
              Answer::Yes);
    ASSERT_EQ(s.ui.calls().size(), 2u);
    const auto& first = s.ui.calls()[0];
    EXPECT_EQ(first.kind, Kind::MessageBox);
    EXPECT_EQ(first.text, QStringLiteral("Delete?"));
    EXPECT_EQ(first.caption, QStringLiteral("Delete Files"));
    EXPECT_EQ(first.buttons, Buttons::OkCancel);
    EXPECT_EQ(first.icon, Icon::Warning);
    EXPECT_TRUE(first.scripted);
    EXPECT_EQ(s.ui.pendingAnswers(), 0u);
    EXPECT_TRUE(s.ui.errors().isEmpty());
}

TEST(ScriptedUi, UnscriptedOrImpossibleAnswersDismissTheBox) {
    // Dismissing picks the answer that agrees to the least: Cancel where the box has it, No where
    // it does not, and OK when that is the only button.
    struct Case {
        Buttons buttons;
        Answer dismissed;
    } cases[] = {{Buttons::Ok, Answer::Ok},
                 {Buttons::OkCancel, Answer::Cancel},
                 {Buttons::YesNo, Answer::No},
                 {Buttons::YesNoCancel, Answer::Cancel},
                 {Buttons::RetryCancel, Answer::Cancel}};
    ScriptedUi ui;
    for (const Case& c : cases) {
        EXPECT_EQ(ui.MessageBox(QStringLiteral("q"), QString(), c.buttons, Icon::None), c.dismissed);
        EXPECT_FALSE(ui.calls().back().scripted);
    }
    EXPECT_TRUE(ui.errors().isEmpty());

    ui.QueueAnswer(Answer::Yes);  // an OK/Cancel box has no Yes
    EXPECT_EQ(ui.MessageBox(QStringLiteral("Delete?"), QString(), Buttons::OkCancel, Icon::Warning),
              Answer::Cancel);
    EXPECT_EQ(ui.errors().size(), 1);

    SetUi(nullptr);  // the fallback dismisses too
    EXPECT_EQ(Ui().MessageBox(QStringLiteral("q"), QString(), Buttons::OkCancel, Icon::Question),
              Answer::Cancel);
    EXPECT_EQ(Ui().MessageBox(QStringLiteral("q"), QString(), Buttons::Ok, Icon::Error), Answer::Ok);
}

TEST(ScriptedUi, FileDialogsAnswerPathsAndRecordTheRequest) {
    Installed s;
    // The filter is made of pairs of label and pattern and ends with a double bar. Filters count
    // from 1, so these three pairs allow 1 to 3 and the 4 queued below is refused.
    const QString filter =
        QStringLiteral("JPEG(*.jpg, *.jpeg)|*.jpg|TIFF (*.tiff, *.tif)|*.tif|BMP (*.bmp)|*.bmp||");
    s.ui.QueueSaveFile(QStringLiteral("\\My Pictures\\copy.tif"), 2);
    s.ui.QueueSaveFile(QString());                   // cancelled
    s.ui.QueueSaveFile(QStringLiteral("\\a.x"), 4);  // there is no fourth filter
    QString path;
    int index = 0;
    ASSERT_TRUE(Ui().GetSaveFileName(filter, QStringLiteral("JPG"),
                                     QStringLiteral("\\My Pictures\\photo.gif"), path, index));
    EXPECT_EQ(path, QStringLiteral("\\My Pictures\\copy.tif"));
    EXPECT_EQ(index, 2);
    const auto& call = s.ui.calls().back();
    EXPECT_EQ(call.kind, Kind::SaveFile);
    EXPECT_EQ(call.options.filter, filter);
    EXPECT_EQ(call.options.defaultExtension, QStringLiteral("JPG"));
    // The suggested path is split at its last backslash into the name and the folder the dialog
    // starts with.
    EXPECT_EQ(call.options.initialName, QStringLiteral("photo.gif"));
    EXPECT_EQ(call.options.initialFolder, QStringLiteral("\\My Pictures"));
    EXPECT_TRUE(call.options.promptOverwrite);

    // Neither a cancelled dialog nor a refused answer may touch the caller's path, and only the
    // refused one counts as an error.
    path = QStringLiteral("unchanged");
    EXPECT_FALSE(Ui().GetSaveFileName(filter, QStringLiteral("JPG"), QString(), path, index));
    EXPECT_FALSE(Ui().GetSaveFileName(filter, QStringLiteral("JPG"), QString(), path, index));
    EXPECT_EQ(path, QStringLiteral("unchanged"));
    EXPECT_EQ(s.ui.errors().size(), 1);
    EXPECT_FALSE(Ui().GetOpenFileName(filter, QString(), path));  // nothing queued: cancelled

    FileDialogOptions open;
    open.filter = QStringLiteral("Album Files|*.alb||");
    open.initialName = QStringLiteral("*.alb");
    s.ui.QueueOpenFile(QStringLiteral("\\Trip.alb"));
    ASSERT_TRUE(Ui().OpenFileDialog(open, path, index));
    EXPECT_EQ(path, QStringLiteral("\\Trip.alb"));
    // The file was queued without a filter number, which selects the first filter.
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(s.ui.calls().back().options.mustExist);
    EXPECT_EQ(s.ui.callsOf(Kind::OpenFile).size(), 2u);
    EXPECT_EQ(s.ui.callsOf(Kind::SaveFile).size(), 3u);
}

TEST(ScriptedUi, PopupsReturnOnlyCommandsTheMenuOffers) {
    ScriptedUi ui;
    const auto items = ActionLikeMenu();
    ui.QueuePopupCommand(32788);  // inside the sub-menu
    ui.QueuePopupCommand(32813);  // not in this menu
    ui.QueuePopupCommand(32905);  // disabled
    ui.QueuePopupCommand(0);      // closed
    // The search goes down into sub-menus, so 32788 is found. The next two answers are refused and
    // noted, one missing from the menu and one disabled. A queued 0 and an empty queue both mean a
    // closed menu and add no error, hence two errors for five calls.
    EXPECT_EQ(ui.TrackPopupMenu(items, 240, 274, PopupAlign::BottomRight), 32788);
    EXPECT_EQ(ui.TrackPopupMenu(items, 30, 60), 0);
    EXPECT_EQ(ui.TrackPopupMenu(items, 30, 60), 0);
    EXPECT_EQ(ui.TrackPopupMenu(items, 30, 60), 0);
    EXPECT_EQ(ui.TrackPopupMenu(items, 30, 60), 0);  // nothing queued
    EXPECT_EQ(ui.errors().size(), 2);
    const auto popups = ui.callsOf(Kind::Popup);
    ASSERT_EQ(popups.size(), 5u);
    EXPECT_EQ(popups[0].x, 240);
    EXPECT_EQ(popups[0].y, 274);
    EXPECT_EQ(popups[0].align, PopupAlign::BottomRight);
    EXPECT_EQ(popups[1].align, PopupAlign::TopLeft);
    ASSERT_EQ(popups[0].items.size(), 4u);
    EXPECT_TRUE(popups[0].items[1].IsSeparator());
    EXPECT_TRUE(popups[0].items[2].IsSubMenu());
    EXPECT_TRUE(popups[3].scripted);  // a scripted "closed" is still a scripted answer
    EXPECT_FALSE(popups[3].chosen);
}

TEST(ScriptedUi, WaitCursorNestsAndUnbalancedEndIsNoted) {
    Installed s;
    {
        WaitCursor outer;
        WaitCursor inner;
        EXPECT_EQ(s.ui.waitCursorDepth(), 2);
    }
    EXPECT_EQ(s.ui.waitCursorDepth(), 0);
    EXPECT_TRUE(s.ui.errors().isEmpty());
    // This is one end too many. The depth must stay at 0, because at -1 the next wait cursor would
    // only bring it back to 0.
    Ui().EndWaitCursor();
    EXPECT_EQ(s.ui.waitCursorDepth(), 0);
    EXPECT_EQ(s.ui.errors().size(), 1);
    EXPECT_EQ(s.ui.callsOf(Kind::BeginWaitCursor).size(), 2u);
}

TEST(ScriptedUi, AlbumChooserCountsAndChooses) {
    ScriptedUi ui;
    EXPECT_EQ(ui.CountAlbums(), 0);
    ui.SetAlbumCount(2);
    EXPECT_EQ(ui.CountAlbums(), 2);
    ui.QueueAlbum(QStringLiteral("\\My Documents\\Trip.alb"));
    // An empty name stands for a cancelled chooser, and the third call finds nothing queued. Both
    // return false, keep the album chosen before, and are still recorded.
    ui.QueueAlbum(QString());
    QString album;
    ASSERT_TRUE(ui.ChooseAlbum(album));
    EXPECT_EQ(album, QStringLiteral("\\My Documents\\Trip.alb"));
    EXPECT_FALSE(ui.ChooseAlbum(album));
    EXPECT_FALSE(ui.ChooseAlbum(album));
    EXPECT_EQ(album, QStringLiteral("\\My Documents\\Trip.alb"));
    EXPECT_EQ(ui.callsOf(Kind::ChooseAlbum).size(), 3u);
    // Clearing resets the album count as well as the recorded calls.
    ui.Clear();
    EXPECT_TRUE(ui.calls().empty());
    EXPECT_EQ(ui.CountAlbums(), 0);
}

// Only the thread that set the services reaches them: a worker's question is dismissed unseen.
TEST(UiServices, AWorkerThreadGetsTheSilentFallback) {
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    platform::ui::Answer fromWorker = platform::ui::Answer::Ok;
    std::thread([&] {
        fromWorker = platform::ui::Ui().MessageBox(QStringLiteral("worker"), QString(),
                                                   platform::ui::Buttons::OkCancel, platform::ui::Icon::Warning);
    }).join();
    platform::ui::Ui().MessageBox(QStringLiteral("interface"), QString(), platform::ui::Buttons::Ok,
                                  platform::ui::Icon::None);
    platform::ui::SetUi(nullptr);
    EXPECT_EQ(fromWorker, platform::ui::Answer::Cancel);
    ASSERT_EQ(ui.calls().size(), 1u);
    EXPECT_EQ(ui.calls()[0].text, QStringLiteral("interface"));
}
