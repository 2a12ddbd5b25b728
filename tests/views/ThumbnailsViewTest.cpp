#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <cstring>
#include <memory>

#include "StripFixtures.h"
#include "platform/qt/DeviceScrollBar.h"
#include "views/GridParams.h"
#include "views/ThumbnailGrid.h"
#include "views/ThumbnailsView.h"

using platform::RGB;
using platform::ScrollCode;
using viewtest::AddPicture;
using viewtest::PixelAt;
using viewtest::Shape;

namespace {

// A thumbnails view at the device's client size over an album of pictures with solid thumbnails.
struct Grid {
    explicit Grid(int pictures, int width = 240, int height = 268, const GridParams& params = DeviceGridParams()) {
        album.SetFrame(&frame);
        for (int i = 0; i < pictures; ++i) AddPicture(album, Shape::Thumbnail, 160, 120, unsigned(i), 50, 50);
        view = std::make_unique<CThumbnailsView>(&album, &host, nullptr, params);
        view->resize(width, height);
        view->show();  // a hidden window gets its size only when shown
    }
    platform::Color At(int x, int y) const { return PixelAt(*view->BackBuffer(), x, y); }

    viewtest::FakeFrame frame;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CThumbnailsView> view;
};

TEST(ThumbnailsGeometry, CellsAndThumbnails) {
    const grid::Layout g;  // the device's
    EXPECT_EQ(g.CellRect(5), (platform::Rect{59, 74, 114, 144}));
    EXPECT_EQ(g.CellRect(0), (platform::Rect{2, 2, 57, 72}));
    EXPECT_EQ(g.ThumbnailOrigin(59, 74, 50, 50), (platform::Point{61, 79}));
    EXPECT_EQ(g.ThumbnailOrigin(59, 74, 50, 37), (platform::Point{61, 85}));
    EXPECT_EQ(g.ContentHeight(0), 72);
    EXPECT_EQ(g.ContentHeight(9), 216);
    EXPECT_EQ(g.ContentHeight(40), 720);
    // Small with the device's label is the device's cell; a larger size keeps its margins, and a
    // width that holds no whole cell still has one column.
    const grid::Layout small = grid::MakeLayout(50, 13, 4, 0);
    EXPECT_EQ(small.CellRect(5), g.CellRect(5));
    EXPECT_EQ(small.rowPitch, 72);
    const grid::Layout huge = grid::MakeLayout(256, 20, 0, 1280);
    EXPECT_EQ(huge.columnPitch, 263);
    EXPECT_EQ(huge.rowPitch, 285);
    EXPECT_EQ(huge.columns, 4);
    EXPECT_EQ(grid::MakeLayout(256, 20, 0, 100).columns, 1);
}

TEST(ThumbnailsGeometry, HitTest) {
    const grid::Layout g;
    struct Case {
        int x, y, scroll, count, index;
    } cases[] = {
        {10, 10, 0, 9, 0},    {60, 80, 0, 9, 5},   {227, 10, 0, 9, 3},
        {235, 10, 0, 9, -1},  // right of the fourth column: nothing, not a cell the user did not touch
        {235, 80, 0, 9, -1},  {10, 250, 0, 9, -1}, {120, 150, 0, 9, -1},  // below the last picture
        {10, 10, 0, 0, -1},   // empty album
        {10, 10, 144, 40, 8}, {120, 100, 100, 40, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.HitTest(c.x, c.y, c.scroll, c.count), c.index) << c.x << "," << c.y << " +" << c.scroll;
}

TEST(ThumbnailsView, DrawsCellsThumbnailsAndSelection) {
    Grid g(9);
    g.album.SetCurrent(5, true);
    g.view->RenderNow();
    const platform::Color thumb = RGB(200, 50, 50);
    EXPECT_EQ(g.At(61, 79), thumb);
    EXPECT_EQ(g.At(110, 128), thumb);
    EXPECT_EQ(g.At(60, 79), RGB(128, 128, 128));   // grey on the left and top
    EXPECT_EQ(g.At(61, 78), RGB(128, 128, 128));
    EXPECT_EQ(g.At(111, 100), RGB(255, 255, 255));  // white on the right and bottom
    EXPECT_EQ(g.At(80, 129), RGB(255, 255, 255));
    EXPECT_EQ(g.At(60, 75), RGB(10, 37, 109));       // picture 5 is selected
    EXPECT_EQ(g.At(3, 3), RGB(189, 185, 177));       // picture 0 is not
    EXPECT_EQ(g.At(59, 131), RGB(64, 64, 64));       // the separator
    EXPECT_EQ(g.At(100, 141), RGB(223, 158, 111));   // the label band (no text that far right)
    EXPECT_EQ(g.At(58, 100), RGB(70, 70, 100));      // the gap between cells
    EXPECT_EQ(g.At(230, 100), RGB(70, 70, 100));     // right of the grid
    EXPECT_EQ(g.At(100, 260), RGB(70, 70, 100));     // below the last row
    // Nine pictures fit: no scroll bar, the client area is the whole width.
    EXPECT_EQ(g.view->ClientWidth(), 240);
}

// A thumbnail larger than the cell's (made for a larger size, or at the screen's pixel ratio) is drawn
// reduced into the cell's box, also while it is being made again.
TEST(ThumbnailsView, ALargerThumbnailIsDrawnInTheCellsBox) {
    Grid g(1);
    Image& picture = *g.album.GetPictures()[0];
    const platform::Color blue = RGB(20, 40, 220);
    picture.m_pixels->SetThumbnail(viewtest::MakeSolid(100, 100, blue));
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        picture.m_thumbnailLoaded = loaded;
        g.view->Invalidate();
        g.view->RenderNow();
        EXPECT_EQ(g.At(4, 7), blue);
        EXPECT_EQ(g.At(53, 56), blue);
        EXPECT_EQ(g.At(54, 40), RGB(255, 255, 255));  // the frame right of the 50-pixel box
        EXPECT_EQ(g.At(30, 57), RGB(255, 255, 255));  // and below it
    }
}

// The steps of the bar at both ends, for an album that fits and one that does not.
TEST(ThumbnailsView, ScrollLimitsAndSteps) {
    Grid small(9);
    EXPECT_EQ(small.view->MaxScrollY(), -52);
    for (ScrollCode code : {ScrollCode::LineDown, ScrollCode::PageDown, ScrollCode::Bottom, ScrollCode::LineUp}) {
        small.view->OnVScroll(code, 0);
        EXPECT_EQ(small.view->ScrollY(), 0);
    }
    small.view->OnVScroll(ScrollCode::ThumbTrack, 40);
    EXPECT_EQ(small.view->ScrollY(), 0);

    Grid big(40);
    EXPECT_EQ(big.view->MaxScrollY(), 452);
    EXPECT_EQ(big.view->ClientWidth(), 228);  // the bar takes the rest
    struct Step {
        ScrollCode code;
        int track, expected;
    } steps[] = {
        {ScrollCode::LineUp, 0, 0},       {ScrollCode::LineDown, 0, 10},     {ScrollCode::PageDown, 0, 25},
        {ScrollCode::PageUp, 0, 10},      {ScrollCode::PageUp, 0, 0},        {ScrollCode::ThumbTrack, 20, 20},
        {ScrollCode::ThumbTrack, 50, 50}, {ScrollCode::ThumbPosition, 9, 50}, {ScrollCode::ThumbTrack, 447, 447},
        {ScrollCode::LineDown, 0, 452},   {ScrollCode::PageDown, 0, 452},    {ScrollCode::Top, 0, 0},
        {ScrollCode::Bottom, 0, 452},     {ScrollCode::EndScroll, 0, 452},
    };
    for (const Step& s : steps) {
        big.view->OnVScroll(s.code, s.track);
        EXPECT_EQ(big.view->ScrollY(), s.expected) << int(s.code) << " " << s.track;
        EXPECT_EQ(big.view->VerticalScrollBar()->ScrollPos(), s.expected);
    }
}

// On a desktop a line is a third of a row, so a wheel notch moves a row whatever the cell size, and a
// page is the view's height; the device keeps its 10 and 15 pixels (above).
TEST(ThumbnailsView, DesktopStepsFollowTheRows) {
    Grid g(400, 800, 600, DesktopGridParams());
    const int row = g.view->Layout().rowPitch, page = g.view->ClientHeight();
    ASSERT_GT(g.view->MaxScrollY(), row + 2 * page);
    g.view->OnVScroll(ScrollCode::LineDown, 0);
    EXPECT_EQ(g.view->ScrollY(), row / 3);
    g.view->OnVScroll(ScrollCode::PageDown, 0);
    EXPECT_EQ(g.view->ScrollY(), row / 3 + page);
    g.view->OnVScroll(ScrollCode::PageUp, 0);
    g.view->OnVScroll(ScrollCode::LineUp, 0);
    EXPECT_EQ(g.view->ScrollY(), 0);
}

// The thumbnail workers make the cells on screen first: the album knows them after a paint and after
// every scroll, a jump to the end included, and goes back to the current picture once the grid hides.
TEST(ThumbnailsView, TellsTheAlbumWhichCellsAreOnScreen) {
    Grid g(400);
    g.album.SetCurrent(2, true);
    g.view->RenderNow();
    EXPECT_GE(g.album.ThumbnailCentre(), 4);  // the middle of the first four rows
    EXPECT_LT(g.album.ThumbnailCentre(), 12);
    g.view->OnVScroll(ScrollCode::Bottom, 0);
    EXPECT_GE(g.album.ThumbnailCentre(), 388);
    EXPECT_LT(g.album.ThumbnailCentre(), 400);
    g.view->OnVScroll(ScrollCode::ThumbTrack, 72 * 50);  // row 50 at the top
    EXPECT_GE(g.album.ThumbnailCentre(), 204);
    EXPECT_LT(g.album.ThumbnailCentre(), 212);
    g.view->hide();
    EXPECT_EQ(g.album.ThumbnailCentre(), 2);
}

TEST(ThumbnailsView, ActivationScrollsToTheCurrentRow) {
    struct Case {
        int current, scroll;
    } cases[] = {{37, 452}, {24, 432}, {3, 0}, {9, 144}};
    for (const Case& c : cases) {
        Grid g(40);
        g.album.m_current = c.current;
        g.view->OnVScroll(ScrollCode::ThumbTrack, 77);
        g.view->OnActivateView();
        EXPECT_EQ(g.view->ScrollY(), c.scroll) << c.current;
    }
}

// After Remove All or in a taller window the position must fall inside the new range at once.
TEST(ThumbnailsView, RangeChangesClampThePosition) {
    Grid g(40);
    g.view->OnVScroll(ScrollCode::Bottom, 0);
    ASSERT_EQ(g.view->ScrollY(), 452);
    g.view->resize(240, 600);
    EXPECT_EQ(g.view->MaxScrollY(), 120);
    EXPECT_EQ(g.view->ScrollY(), 120);
    g.album.RemoveAll();
    EXPECT_EQ(g.view->ScrollY(), 0);
    EXPECT_EQ(g.view->MaxScrollY(), 72 - 600);
    g.view->RenderNow();
    EXPECT_EQ(g.At(10, 10), RGB(70, 70, 100));
    EXPECT_EQ(g.view->HitTestGrid(10, 10), -1);
}

// Scrolling moves the pixels and repaints only the uncovered rows: the result must be exactly what a
// whole repaint at the new position draws.
TEST(ThumbnailsView, ScrolledRepaintEqualsAWholeRepaint) {
    Grid g(40);
    g.album.SetCurrent(6, true);
    g.view->RenderNow();
    for (int d : {30, 15, -10, 200, -145, 7}) {
        const int before = g.view->ScrollY();
        g.view->OnVScroll(ScrollCode::ThumbTrack, before + d);
        g.view->RenderNow();  // the scheduled part only
        const platform::Bitmap& buffer = *g.view->BackBuffer();
        std::vector<uint8_t> scrolled(buffer.Bits(), buffer.Bits() + buffer.ByteSize());
        g.view->Invalidate();
        g.view->RenderNow();
        ASSERT_EQ(std::memcmp(scrolled.data(), buffer.Bits(), buffer.ByteSize()), 0)
            << "scrolled by " << d << " to " << g.view->ScrollY();
    }
}

TEST(ThumbnailsView, ATapMakesThePictureCurrentAndTheOnlySelectedOne) {
    Grid g(9);
    g.album.GetSelectionList().SetSelected(2, true);
    g.view->OnStylusUp(QPoint(180, 80));
    EXPECT_EQ(g.album.m_current, 7);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(g.album.IsPictureSelected(i), i == 7) << i;
    // Right of the last column and below the last picture nothing is picked.
    for (QPoint p : {QPoint(235, 80), QPoint(20, 260), QPoint(120, 150)}) {
        g.view->OnStylusUp(p);
        EXPECT_EQ(g.album.m_current, 7) << p.x() << "," << p.y();
        for (int i = 0; i < 9; ++i) EXPECT_EQ(g.album.IsPictureSelected(i), i == 7) << i;
    }
}

}  // namespace

namespace {

// The frame shows the view first and gives it its size afterwards: the activation holds for the
// final size, even when the old one was taller.
TEST(ThumbnailsView, ActivationHoldsForTheSizeGivenAfterShowing) {
    Grid g(40, 240, 700);
    g.view->hide();
    g.album.m_current = 24;
    g.view->show();
    EXPECT_EQ(g.view->ScrollY(), 720 - 700);
    g.view->resize(240, 268);
    EXPECT_EQ(g.view->ScrollY(), 432);
    // Once painted, a new size keeps the position where the user left it.
    g.view->RenderNow();
    g.view->OnVScroll(ScrollCode::ThumbTrack, 300);
    g.view->resize(240, 300);
    EXPECT_EQ(g.view->ScrollY(), 300);
}

}  // namespace

namespace {

// Next and previous from the menu bar keep the current picture in sight; a row partly shown stays.
TEST(ThumbnailsView, TheCurrentRowComesBackIntoSight) {
    Grid g(40);
    g.album.SetCurrent(12, true);  // row 3, 216 ... 288: partly shown
    EXPECT_EQ(g.view->ScrollY(), 0);
    g.album.SetCurrent(20, true);  // row 5, out of sight below: brought to the bottom edge
    EXPECT_EQ(g.view->ScrollY(), 432 - 268);
    g.album.SetCurrent(0, true);   // out of sight above: brought to the top edge
    EXPECT_EQ(g.view->ScrollY(), 0);
    // Scrolling away by hand is not undone by a redraw for the same picture.
    g.view->OnVScroll(ScrollCode::ThumbTrack, 400);
    g.album.UpdateAllViews();
    EXPECT_EQ(g.view->ScrollY(), 400);
}

}  // namespace

namespace {

// Above Small the desktop grid's labels are in the desktop's font at its own size, as its menus are;
// Small keeps the device's 9-pixel Tahoma.
TEST(ThumbnailsView, DesktopLabelsAreInTheDesktopsFont) {
    const QFont desktop = QGuiApplication::font();
    const platform::Font label = GridLabelFont(DesktopGridParams());
    EXPECT_EQ(QFontInfo(label.QtFont()).family(), QFontInfo(desktop).family());
    EXPECT_EQ(QFontInfo(label.QtFont()).pixelSize(), QFontInfo(desktop).pixelSize());
    EXPECT_EQ(QFontInfo(GridLabelFont(DeviceGridParams()).QtFont()).pixelSize(), 9);
}

}  // namespace
