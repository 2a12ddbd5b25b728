#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QThread>
#include <csignal>

#include "app/commands/WalkProgress.h"
#include "app/startup/EndSignals.h"

namespace {

// A long walk shows its window and goes on while it is up; Escape on it stops the walk.
TEST(WalkProgress, EscapeOnTheWindowStopsTheWalk) {
    app::WalkProgress quick(nullptr, 100000);
    EXPECT_TRUE(quick.Continue(1, 5));
    EXPECT_EQ(quick.Window(), nullptr);  // a short walk shows nothing

    app::WalkProgress walk(nullptr, 0);
    EXPECT_TRUE(walk.Continue(1, 5));
    ASSERT_NE(walk.Window(), nullptr);
    EXPECT_TRUE(walk.Window()->isVisible());
    EXPECT_TRUE(walk.Window()->labelText().contains(QLatin1String("1 folders, 5 pictures")));
    QCoreApplication::postEvent(walk.Window(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    bool going = true;
    for (int i = 0; i < 200 && going; ++i) {
        QThread::msleep(5);  // the window is kept alive a few times a second, not at every folder
        going = walk.Continue(2 + i, 5);
    }
    EXPECT_FALSE(going);
    EXPECT_FALSE(walk.Continue(300, 5));  // stopped for good
}

// An end signal stops the walk at once, window or not, so the program ends without waiting for it.
TEST(WalkProgress, AnEndSignalStopsTheWalk) {
    app::EndSignals ends([] {});
    app::WalkProgress walk(nullptr, 100000);
    EXPECT_TRUE(walk.Continue(1, 0));
    std::raise(SIGTERM);
    EXPECT_FALSE(walk.Continue(2, 0));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ends.Received());
}

}  // namespace
