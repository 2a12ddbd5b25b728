#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>

#include "StripHarness.h"
#include "platform/Keys.h"
#include "platform/ui/ScriptedUi.h"
#include "res/CommandIds.h"

using platform::RGB;
using viewtest::Kind;
using viewtest::Shape;
using viewtest::StripHarness;

namespace {

// Ticks the animation to its end; the number of ticks it took.
int RunAnimation(CStripView& view) {
    int ticks = 0;
    while (view.IsScrolling() && ticks < 10000) {
        view.OnTimer(CStripView::kAnimationTimer);
        ++ticks;
    }
    return ticks;
}

TEST(StripAnimation, GlidesThreeCellsThenChangesThePicture) {
    StripHarness h(Kind::Film);
    h.AddThumbnails(6);
    h.view->show();
    h.Render();
    ASSERT_TRUE(h.view->ScrollToPicture(3, 15));
    EXPECT_EQ(h.view->ScrollDistance(), 180);
    EXPECT_EQ(h.view->ScrollStep(), -15);
    EXPECT_EQ(h.view->ScrollTarget(), 3);
    EXPECT_TRUE(h.view->HasTimer(CStripView::kAnimationTimer));
    EXPECT_FALSE(h.host.idleWork);
    // While it runs: the picture stays, a second request and a tap on another cell are refused.
    h.view->OnTimer(CStripView::kAnimationTimer);
    EXPECT_EQ(h.album.m_current, 0);
    EXPECT_FALSE(h.view->ScrollToPicture(1, 15));
    h.view->OnStylusDown({75, h.BandTop() + 30});
    EXPECT_EQ(h.view->ScrollTarget(), 3);
    EXPECT_EQ(RunAnimation(*h.view) + 1, 13);
    EXPECT_EQ(h.view->ScrollPos(), -180);
    EXPECT_EQ(h.album.m_current, 3);
    EXPECT_FALSE(h.view->HasTimer(CStripView::kAnimationTimer));
    EXPECT_TRUE(h.host.idleWork);
}

TEST(StripAnimation, BackwardsAndToItselfAndRefusals) {
    StripHarness h(Kind::Mini);
    h.AddThumbnails(6);
    h.album.m_current = 5;
    ASSERT_TRUE(h.view->ScrollToPicture(1, 30));
    EXPECT_EQ(h.view->ScrollStep(), 30);
    EXPECT_EQ(h.view->ScrollDistance(), 4 * 32);
    RunAnimation(*h.view);
    EXPECT_EQ(h.view->ScrollPos(), 128);
    EXPECT_EQ(h.album.m_current, 1);
    // The current picture itself: distance 0, the first tick ends it.
    ASSERT_TRUE(h.view->ScrollToPicture(1, 15));
    EXPECT_EQ(h.view->ScrollDistance(), 0);
    EXPECT_EQ(RunAnimation(*h.view), 1);
    EXPECT_FALSE(h.view->ScrollToPicture(-1, 15));
    EXPECT_FALSE(h.view->ScrollToPicture(6, 15));
    StripHarness empty(Kind::Film);
    EXPECT_FALSE(empty.view->ScrollToPicture(0, 15));
    EXPECT_TRUE(empty.host.idleWork);
}

TEST(StripAnimation, TicksRedrawOnlyTheBand) {
    StripHarness h(Kind::Film);
    h.AddThumbnails(6);
    h.Render();
    const int band = h.BandTop();
    h.view->BackBuffer()->Row(100)[h.view->BackBuffer()->BytesPerPixel() * 120] ^= 0xFF;  // marks the picture area
    const platform::Color marked = h.At(120, 100);
    ASSERT_TRUE(h.view->ScrollToPicture(5, 15));
    EXPECT_EQ(h.view->ScrollDistance(), 300);
    // The first cell stays at the left end until the centred position passes it.
    for (int i = 0; i < 8; ++i) h.view->OnTimer(CStripView::kAnimationTimer);
    EXPECT_EQ(h.view->ScrollPos(), -120);
    EXPECT_EQ(h.view->StripStart(), 95 - 120);
    EXPECT_EQ(h.At(34, band + 20), RGB(0, 0, 0));  // the second cell's frame, moved
    EXPECT_EQ(h.At(120, 100), marked);
    h.Render();  // a repaint while animating draws nothing
    EXPECT_EQ(h.At(120, 100), marked);
    RunAnimation(*h.view);
    // The far end stops the strip with the last cell 10 pixels from the edge.
    EXPECT_EQ(h.view->StripStart(), 240 - 360 - 10);
    EXPECT_EQ(h.album.m_current, 5);
    h.Render();
    EXPECT_NE(h.At(120, 100), marked);
}

TEST(StripStylus, TapsOnTheStrip) {
    StripHarness h(Kind::Film);
    h.AddThumbnails(3);
    h.Render();
    const int y = h.BandTop() + 30;
    h.view->OnStylusDown({5, y});  // left of the first cell
    EXPECT_FALSE(h.view->IsScrolling());
    h.view->OnStylusUp({5, y});
    h.view->OnStylusDown({10, y});  // the current cell: no animation
    EXPECT_FALSE(h.view->IsScrolling());
    h.view->OnStylusUp({10, y});
    h.view->OnStylusDown({235, y});  // right of the last cell
    EXPECT_TRUE(h.view->IsScrolling());
    EXPECT_EQ(h.view->ScrollTarget(), 2);
    EXPECT_EQ(h.view->ScrollStep(), -h.view->Params().tapSpeed);
}

TEST(StripStylus, PictureAreaEndsWhereTheBandBegins) {
    // A picture larger than the view: a press in the picture area starts a drag.
    for (Kind kind : {Kind::Film, Kind::Mini}) {
        SCOPED_TRACE(viewtest::KindName(kind));
        const int band = kind == Kind::Film ? 60 : 31;
        struct {
            int y;
            bool drags;
        } cases[] = {{0, true}, {268 - band, true}, {268 - band + 1, false}, {267, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.y);
            StripHarness h(kind);
            viewtest::AddPicture(h.album, Shape::Decoded, 640, 480, 1, 50, 37);
            viewtest::AddPicture(h.album, Shape::Thumbnail, 640, 480, 2, 50, 37);
            h.Render();
            h.view->OnStylusDown({20, c.y});
            EXPECT_EQ(h.view->HasCapture(), c.drags);
            EXPECT_FALSE(h.view->IsScrolling());
        }
        // A move takes the capture only strictly above the band.
        StripHarness h(kind);
        viewtest::AddPicture(h.album, Shape::Decoded, 640, 480, 1, 50, 37);
        h.Render();
        h.view->OnStylusDown({20, 267});
        h.view->OnStylusMove({20, 268 - band});
        EXPECT_FALSE(h.view->HasCapture());
        h.view->OnStylusMove({20, 268 - band - 1});
        EXPECT_TRUE(h.view->HasCapture());
    }
}

TEST(StripStylus, DraggingPansWithinThePicture) {
    struct Case {
        const char* name;
        int width, height;
        int startPanX, startPanY;
        int dx, dy;
        int panX, panY;
        bool drags;
    } cases[] = {
        {"30 pixels to the left", 640, 480, 0, 0, -30, 0, 30, 0, true},
        {"up and left", 640, 480, 10, 10, -30, -20, 40, 30, true},
        {"never beyond the overhang", 640, 480, 380, 0, -100, 0, 400, 0, true},
        {"never negative", 640, 480, 20, 20, 200, 200, 0, 0, true},
        {"only wider pans only across and drops the vertical pan", 640, 100, 0, 7, -30, -30, 30, 0, true},
        {"a picture that fits cannot be dragged", 100, 80, 0, 0, -30, -30, 0, 0, false},
    };
    for (bool shown : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (shown ? ", shown" : ", hidden"));
            StripHarness h(Kind::Film);
            viewtest::AddPicture(h.album, Shape::Decoded, c.width, c.height, 1, 50, 37);
            if (shown) {
                h.view->show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(h.view.get()));
            }
            h.Render();
            h.album.m_panX = c.startPanX;
            h.album.m_panY = c.startPanY;
            h.view->OnStylusDown({120, 100});
            EXPECT_EQ(h.view->HasCapture(), c.drags);
            // Shown, each move repaints at once and commits the pan moved so far.
            for (int step = 1; step <= 3; ++step)
                h.view->OnStylusMove({120 + c.dx * step / 3, 100 + c.dy * step / 3});
            h.view->OnStylusUp({120 + c.dx, 100 + c.dy});
            EXPECT_FALSE(h.view->HasCapture());
            EXPECT_EQ(h.album.m_panX, c.panX);
            EXPECT_EQ(h.album.m_panY, c.panY);
        }
    }
}

TEST(StripStylus, DragDrawsThePictureOverTheStripUntilRelease) {
    StripHarness h(Kind::Film);
    viewtest::AddPicture(h.album, Shape::Decoded, 640, 480, 1, 50, 37);
    h.album.m_pictures[0]->m_pixels->SetPicture(viewtest::MakeSolid(640, 480, RGB(0, 128, 255)));
    h.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.view.get()));
    h.Render();
    const int y = h.BandTop() + 30;
    EXPECT_EQ(h.At(200, y), RGB(63, 159, 255));
    h.view->OnStylusDown({120, 100});
    h.view->OnStylusMove({100, 100});
    EXPECT_EQ(h.At(200, y), RGB(0, 128, 255));
    h.view->OnStylusUp({100, 100});
    h.Render();
    EXPECT_EQ(h.At(200, y), RGB(63, 159, 255));
}

TEST(StripStylus, HoldOnTheCurrentCellOpensTheImageMenu) {
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    StripHarness h(Kind::Mini);
    h.AddThumbnails(3);
    h.Render();
    const int y = h.BandTop() + 15;
    // Held on the current cell: the menu, whose choice goes to the frame.
    ui.QueuePopupCommand(res::ID_HISTOGRAM);
    h.view->OnStylusDown({10, y});
    h.view->OnTapAndHold({10, y});
    // Held on another cell: that tap started an animation, no menu.
    h.view->OnStylusDown({45, y});
    h.view->OnTapAndHold({45, y});
    EXPECT_TRUE(h.view->IsScrolling());
    RunAnimation(*h.view);
    // The right button is press and hold in one: on the current cell and over the picture it opens
    // the menu at the pointer.
    h.Render();
    ui.QueuePopupCommand(0);
    h.view->OnTapAndHold({h.view->StripStart() + 32 + 3, y});
    ui.QueuePopupCommand(0);
    h.view->OnTapAndHold({20, 40});
    platform::ui::SetUi(nullptr);

    const auto popups = ui.callsOf(platform::ui::ScriptedUi::Kind::Popup);
    ASSERT_EQ(popups.size(), 3u);
    const QPoint overPicture = h.view->mapToGlobal(QPoint(20, 40));
    EXPECT_EQ(popups[2].x, overPicture.x());
    EXPECT_EQ(popups[2].y, overPicture.y());
    const QPoint global = h.view->mapToGlobal(QPoint(10, y));
    EXPECT_EQ(popups[0].x, global.x());
    EXPECT_EQ(popups[0].y, global.y());
    ASSERT_FALSE(popups[0].items.empty());
    EXPECT_EQ(popups[0].items.front().command, res::ID_HISTOGRAM);
    EXPECT_EQ(h.host.commands, std::vector<int>{res::ID_HISTOGRAM});
    EXPECT_TRUE(ui.errors().isEmpty()) << ui.errors().join(QStringLiteral("; ")).toStdString();
}

// A press in the picture area is a pan, never a gesture: resting before the drag still pans.
TEST(StripStylus, APauseBeforeADragStillPans) {
    StripHarness h(Kind::Film);
    viewtest::AddPicture(h.album, Shape::Decoded, 640, 480, 1, 50, 37);
    h.view->show();
    h.Render();
    QTest::mousePress(h.view.get(), Qt::LeftButton, {}, QPoint(120, 100));
    EXPECT_FALSE(QTest::qWaitFor([&] { return !h.view->HasCapture(); },
                                 QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100))
        << "resting still is no gesture in the picture";
    for (int x = 115; x >= 90; x -= 5) QTest::mouseMove(h.view.get(), QPoint(x, 100));
    QTest::mouseRelease(h.view.get(), Qt::LeftButton, {}, QPoint(90, 100));
    EXPECT_EQ(h.album.m_panX, 30);
    EXPECT_FALSE(h.view->HasCapture());
}

TEST(StripStylus, HidingEndsADrag) {
    StripHarness h(Kind::Film);
    viewtest::AddPicture(h.album, Shape::Decoded, 640, 480, 1, 50, 37);
    h.Render();
    // A view switched away from in the middle of a drag never sees the release.
    h.view->show();
    h.view->OnStylusDown({120, 100});
    ASSERT_TRUE(h.view->HasCapture());
    h.view->hide();
    EXPECT_FALSE(h.view->HasCapture());
}

TEST(StripStylus, EmptyAlbumIgnoresTheStylus) {
    StripHarness h(Kind::Film);
    h.Render();
    h.view->OnStylusDown({10, h.BandTop() + 30});
    h.view->OnStylusMove({10, 20});
    h.view->OnTapAndHold({10, h.BandTop() + 30});
    EXPECT_FALSE(h.view->IsScrolling());
    EXPECT_FALSE(h.view->HasCapture());
}

TEST(StripKeys, GoToTheFrameAndStopThere) {
    StripHarness h(Kind::Film);
    h.AddThumbnails(2);
    for (int key : {platform::kKeyLeft, platform::kKeyRight, platform::kKeyUp, platform::kKeyDown,
                    platform::kKeyReturn})
        EXPECT_TRUE(h.view->OnKeyDown(key));
    EXPECT_EQ(h.host.keys, (std::vector<int>{platform::kKeyLeft, platform::kKeyRight, platform::kKeyUp,
                                             platform::kKeyDown, platform::kKeyReturn}));
}

TEST(StripViews, FilmStripAnnouncesItselfToTheFrame) {
    struct Host : viewtest::FakeHost {
        CFilmStripView* announced = nullptr;
        void SetFilmStripView(CFilmStripView* view) override { announced = view; }
    } host;
    COvViewDoc album;
    CFilmStripView film(&album, &host);
    CMiniStripView mini(&album, &host);
    EXPECT_EQ(host.announced, &film);
    EXPECT_EQ(film.Params().skipSpeed, 50);
    EXPECT_EQ(mini.Params().skipSpeed, 30);
    EXPECT_EQ(mini.Params().jumpSpeed, 50);
}

}  // namespace
