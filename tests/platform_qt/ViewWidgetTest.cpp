#include "platform/qt/ViewWidget.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QStyleHints>
#include <QTest>
#include <vector>

#include "platform/Keys.h"
#include "platform/qt/IdleDriver.h"

namespace {

// Records what the base class delivers and paints a colour that says how often it drew.
class RecordingView : public platform::ViewWidget {
public:
    std::vector<std::string> events;
    int draws = 0;
    std::vector<QRect> shown;  // the parts put on the screen

protected:
    void paintEvent(QPaintEvent* event) override {
        shown.push_back(event->rect());
        platform::ViewWidget::paintEvent(event);
    }
    void OnDraw(platform::Bitmap& surface) override {
        ++draws;
        for (int y = PaintBox().top; y < PaintBox().bottom; ++y) {
            uint8_t* row = surface.Row(y);
            for (int x = 0; x < surface.Width(); ++x) row[surface.BytesPerPixel() * x] = uint8_t(draws);
        }
    }
    // Only presses right of x = 40 go to the gesture recogniser, as a view picks its hold targets.
    void OnStylusDown(QPoint p) override {
        Log("down", p);
        if (p.x() > 40) RecognizeHold(p);
    }
    void OnStylusMove(QPoint p) override { Log("move", p); }
    void OnStylusUp(QPoint p) override { Log("up", p); }
    void OnTapAndHold(QPoint p) override { Log("hold", p); }
    bool OnKeyDown(int key) override {
        events.push_back("key " + std::to_string(key));
        return true;
    }
    void OnTimer(int id) override {
        events.push_back("timer " + std::to_string(id));
        KillTimer(id);
    }

private:
    void Log(const char* what, QPoint p) {
        events.push_back(std::string(what) + " " + std::to_string(p.x()) + "," + std::to_string(p.y()));
    }
};

// Shows the view at the device's client size and waits for its first drawing.
bool ShowAndDraw(RecordingView& view) {
    view.resize(240, 268);
    view.show();
    return QTest::qWaitForWindowExposed(&view) && QTest::qWaitFor([&] { return view.draws > 0; });
}

}  // namespace

TEST(ViewWidget, BackBufferFollowsTheClientSizeAndShowBufferDoesNotRedraw) {
    RecordingView view;
    ASSERT_TRUE(ShowAndDraw(view));
    ASSERT_NE(view.BackBuffer(), nullptr);
    EXPECT_EQ(view.BackBuffer()->Width(), 240);
    EXPECT_EQ(view.BackBuffer()->Height(), 268);
    const int draws = view.draws;
    view.BackBuffer()->Row(0)[0] = 200;  // drawn outside a paint cycle
    view.ShowBuffer();
    EXPECT_EQ(view.BackBuffer()->Row(0)[0], 200);
    EXPECT_EQ(view.draws, draws);
    view.UpdateWindow();
    EXPECT_EQ(view.draws, draws + 1);
    EXPECT_EQ(view.BackBuffer()->Row(0)[0], view.draws);
    view.resize(100, 50);
    view.RenderNow();
    EXPECT_EQ(view.BackBuffer()->Width(), 100);
}

// A scroll step draws and shows only the rows it uncovered: the rest of the window moved with the
// buffer's pixels, so presenting all of it again would only cost.
TEST(ViewWidget, AScrollDrawsAndShowsOnlyTheUncoveredRows) {
    RecordingView view;
    ASSERT_TRUE(ShowAndDraw(view));
    view.shown.clear();
    const int draws = view.draws;
    view.ScrollWindow(-10);
    view.UpdateInvalid();
    EXPECT_EQ(view.draws, draws + 1);
    EXPECT_EQ(view.shown, std::vector<QRect>{QRect(0, 258, 240, 10)});
    // The screen holds the moved rows and the new ones.
    const QImage screen = view.grab().toImage();
    EXPECT_EQ(qBlue(screen.pixel(5, 100)), draws);
    EXPECT_EQ(qBlue(screen.pixel(5, 260)), draws + 1);
}

TEST(ViewWidget, StylusKeysAndTimersArriveAsTheDeviceDeliveredThem) {
    RecordingView view;
    view.resize(240, 268);
    view.show();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 20));
    QTest::mouseMove(&view, QPoint(30, 40));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseClick(&view, Qt::RightButton, {}, QPoint(5, 6));
    QTest::keyClick(&view, Qt::Key_Left);
    QTest::keyClick(&view, Qt::Key_Return);
    view.SetTimer(12, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.HasTimer(12); }));
    const std::vector<std::string> expected = {"down 10,20", "move 30,40", "up 30,40", "hold 5,6",
                                               "key 37",     "key 13",     "timer 12"};
    EXPECT_EQ(view.events, expected);
}

TEST(ViewWidget, HoldingTheStylusStillIsTheContextGestureAndSwallowsTheRelease) {
    RecordingView view;
    view.resize(100, 100);
    view.show();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.events.size() >= 2; })) << view.events.size();
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(50, 50));
    std::vector<std::string> expected = {"down 50,50", "hold 50,50"};
    EXPECT_EQ(view.events, expected);

    // A press the view did not hand to the recogniser may rest as long as it likes and then drag.
    view.events.clear();
    QTest::mousePress(&view, Qt::LeftButton, {}, QPoint(10, 50));
    EXPECT_FALSE(QTest::qWaitFor([&] { return view.events.size() > 1; },
                                 QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100));
    QTest::mouseMove(&view, QPoint(30, 50));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, QPoint(30, 50));
    expected = {"down 10,50", "move 30,50", "up 30,50"};
    EXPECT_EQ(view.events, expected);
}

TEST(IdleDriver, RunsSlicesUntilFalseThenSleepsUntilWoken) {
    std::vector<long> counts;
    int budget = 3;
    platform::IdleDriver idle([&](long count) {
        counts.push_back(count);
        return --budget > 0;
    });
    idle.Wake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.IsSleeping(); }));
    EXPECT_EQ(counts, (std::vector<long>{0, 1, 2}));
    EXPECT_FALSE(QTest::qWaitFor([&] { return counts.size() > 3; }, 20)) << "no slices while asleep";
    budget = 1;
    idle.Wake();
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.IsSleeping(); }));
    EXPECT_EQ(counts.back(), 0) << "the count starts again after input";
}
