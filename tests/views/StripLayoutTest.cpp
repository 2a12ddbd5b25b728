#include <gtest/gtest.h>

#include "StripHarness.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/TextFormat.h"
#include "support/TestSupport.h"

using platform::RGB;
using viewtest::Kind;
using viewtest::Shape;
using viewtest::StripHarness;

namespace {

constexpr platform::Color kThumb = RGB(200, 50, 50);  // the fixtures' solid thumbnails
// Colour of the outer frame that marks the current picture, drawn just outside the black one.
constexpr platform::Color kOrange = RGB(255, 130, 70);

struct StartCase {
    const char* name;
    Kind kind;
    int pictures;
    int current;
    // View x of the first cell. It turns negative once the strip is scrolled: film picture 5 of 10
    // gives 95 - 300 = -205.
    int expectedStart;
};

// The start is the centring position of the current cell, limited at both ends. Film picture 9 of
// 10 would centre at 95 - 540 = -445, but the right end stops it at 240 - 600 - 10 = -370. Picture
// 0 would centre at 95 and is held at 10. A strip shorter than the view stays at the left end
// whichever picture is current.
TEST(StripLayout, FirstCellFollowsTheCurrentPictureWithinTheEnds) {
    const StartCase cases[] = {
        // Film strip, pitch 60, view 240: the current cell is centred at (240 - 50) / 2 = 95.
        {"one picture sits at the end distance", Kind::Film, 1, 0, 10},
        {"short strip starts at the left end", Kind::Film, 3, 2, 10},
        {"current near the start does not centre", Kind::Film, 10, 0, 10},
        {"current in the middle is centred", Kind::Film, 10, 5, 95 - 300},
        {"current near the end: last cell ends 10 from the edge", Kind::Film, 10, 9, 240 - 600 - 10},
        // Mini strip, pitch 32: centred at (240 - 25) / 2 = 107.
        {"mini: one picture", Kind::Mini, 1, 0, 7},
        {"mini: ten cells take 320 pixels, still longer than the view", Kind::Mini, 10, 0, 7},
        {"mini: middle", Kind::Mini, 10, 5, 107 - 160},
        {"mini: near the end", Kind::Mini, 10, 9, 240 - 320 - 7},
        {"mini: short strip", Kind::Mini, 5, 4, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StripHarness h(c.kind);
        h.AddThumbnails(c.pictures);
        h.album.m_current = c.current;
        h.Render();
        EXPECT_EQ(h.view->StripStart(), c.expectedStart);
        // The offset one past the last index is the total width of all cells, which the right-end
        // limit depends on.
        EXPECT_EQ(h.view->CellOffset(c.pictures), c.pictures * (c.kind == Kind::Film ? 60 : 32));
    }
}

TEST(StripLayout, FilmCellShowsItsThumbnailFramedAndTheCurrentOneInOrange) {
    StripHarness h(Kind::Film);
    h.AddThumbnails(2);
    h.Render();
    const int band = h.BandTop();
    // 50 x 37 thumbnail at x 10, y (60 - 37) / 2 = 11, framed 1 pixel out, the current frame 2 out.
    EXPECT_EQ(h.At(10, band + 11), kThumb);
    // Last thumbnail pixel: x 10 + 50 - 1 = 59, y 11 + 37 - 1 = 47. The black frame starts one
    // further out and the orange one two.
    EXPECT_EQ(h.At(59, band + 47), kThumb);
    EXPECT_EQ(h.At(9, band + 11), RGB(0, 0, 0));
    EXPECT_EQ(h.At(60, band + 47), RGB(0, 0, 0));
    EXPECT_EQ(h.At(8, band + 20), kOrange);
    EXPECT_EQ(h.At(61, band + 49), kOrange);
    // The second cell at 70 has a black frame only.
    EXPECT_EQ(h.At(70, band + 11), kThumb);
    EXPECT_EQ(h.At(69, band + 20), RGB(0, 0, 0));
    // Column 68 is two pixels left of the second thumbnail, where its orange frame would be if it
    // were current.
    EXPECT_NE(h.At(68, band + 20), kOrange);
}

TEST(StripLayout, MiniCellShowsItsThumbnailAtHalfSize) {
    StripHarness h(Kind::Mini);
    h.AddThumbnails(1);
    h.Render();
    const int band = h.BandTop();
    // 50 x 37 is drawn 25 x 18 at x 7, y (31 - 18) / 2 = 6.
    EXPECT_EQ(h.At(7, band + 6), kThumb);
    // Halving rounds down, 37 / 2 = 18, so the last row is 6 + 18 - 1 = 23 and row 24 already
    // belongs to the frame.
    EXPECT_EQ(h.At(31, band + 23), kThumb);
    EXPECT_EQ(h.At(32, band + 23), RGB(0, 0, 0));
    EXPECT_EQ(h.At(7, band + 24), RGB(0, 0, 0));
    EXPECT_EQ(h.At(7, band + 5), RGB(0, 0, 0));
    EXPECT_EQ(h.At(5, band + 10), kOrange);
}

TEST(StripLayout, PitchesOfThumbnailsAndPlaceholders) {
    struct Case {
        const char* name;
        Kind kind;
        Shape shape;
        int thumbWidth;
        int pitch;
    } cases[] = {
        {"film thumbnail", Kind::Film, Shape::Thumbnail, 37, 47},
        {"film loading", Kind::Film, Shape::Pending, 0, 60},
        {"film cannot load", Kind::Film, Shape::Missing, 0, 60},
        {"film thumbnail made for a larger grid cell", Kind::Film, Shape::Thumbnail, 144, 60},
        {"mini thumbnail", Kind::Mini, Shape::Thumbnail, 37, 25},
        {"mini thumbnail made for a larger grid cell", Kind::Mini, Shape::Thumbnail, 144, 32},
        {"mini 1 pixel wide thumbnail", Kind::Mini, Shape::Thumbnail, 1, 7},
        {"mini loading", Kind::Mini, Shape::Pending, 0, 32},
        {"mini cannot load", Kind::Mini, Shape::Missing, 0, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StripHarness h(c.kind);
        viewtest::AddPicture(h.album, c.shape, 160, 120, 1, c.thumbWidth, 50);
        viewtest::AddPicture(h.album, Shape::Thumbnail, 160, 120, 2, 50, 37);
        EXPECT_EQ(h.view->CellOffset(1), c.pitch);
        EXPECT_EQ(h.view->CellOffset(0), 0);
        EXPECT_EQ(h.view->CellOffset(-3), 0);
    }
}

TEST(StripLayout, OnePixelWideThumbnailKeepsItsFrame) {
    StripHarness h(Kind::Mini);
    viewtest::AddPicture(h.album, Shape::Decoded, 160, 120, 1, 1, 50);
    h.Render();
    const int band = h.BandTop();
    // tw/2 = 0: an empty rectangle at x 7, y 3 .. 28, so only the frame lines at x 6 and 7 show.
    EXPECT_EQ(h.At(6, band + 10), RGB(0, 0, 0));
    EXPECT_EQ(h.At(7, band + 10), RGB(0, 0, 0));
    EXPECT_EQ(h.At(5, band + 10), kOrange);
    EXPECT_EQ(h.At(8, band + 10), kOrange);
}

// A cell owns the gap to its right, so cell i covers x from 10 + 60i to 69 + 60i: 189 is still
// cell 2 and 190 is cell 3. The ends differ: left of the first cell gives -1, while anything past
// the last cell gives the last index.
TEST(StripLayout, HitTestingFindsTheCellOrItsGap) {
    StripHarness h(Kind::Film);
    h.AddThumbnails(4);
    h.Render();
    ASSERT_EQ(h.view->StripStart(), 10);
    const struct {
        int x, index;
    } cases[] = {{-50, -1}, {9, -1},  {10, 0},  {59, 0},  {65, 0},  {69, 0},
                 {70, 1},   {189, 2}, {190, 3}, {239, 3}, {5000, 3}};
    for (const auto& c : cases) EXPECT_EQ(h.view->HitTestStrip(c.x), c.index) << "x " << c.x;
}

TEST(StripLayout, LayoutFollowsThumbnailsMadeLater) {
    StripHarness h(Kind::Film);
    h.AddThumbnails(3);
    viewtest::AddPicture(h.album, Shape::Pending);
    EXPECT_EQ(h.view->CellOffset(4), 240);
    // The picture is changed through its fields, so the offset is read again only after the album
    // has announced the change. The new cell is 30 + 10 wide: 180 + 40 = 220.
    Image& late = *h.album.m_pictures[3];
    late.m_pixels->SetThumbnail(viewtest::MakeSolid(30, 50, kThumb));
    late.m_thumbnailLoaded = true;
    // Announced through the album, as the idle work does.
    h.album.UpdateAllViews(nullptr, 3);
    EXPECT_EQ(h.view->CellOffset(4), 220);
    // Any album change through the document.
    late.m_exists = false;
    // A picture that no longer exists counts as a placeholder even though its thumbnail is still
    // held, so its cell goes back to 60.
    h.album.UpdateAllViews();
    EXPECT_EQ(h.view->CellOffset(4), 240);
}

// Saving looks at which files exist; a picture whose file is gone turns into a placeholder cell, and
// the strip must place its cells by that at once, before any repaint.
TEST(StripLayout, SavingTheAlbumMovesTheCellsOfPicturesWhoseFilesAreGone) {
    testsupport::TempDir dir;
    ASSERT_TRUE(testsupport::WriteFile(dir.file("here.jpg"), "x"));
    StripHarness h(Kind::Film);
    for (Shape shape : {Shape::Decoded, Shape::Thumbnail, Shape::Thumbnail})
        viewtest::AddPicture(h.album, shape, 160, 120, 1, 30, 50);
    QString folder;
    ASSERT_TRUE(platform::fs::ToDevicePath(dir.path(), folder));
    // Only the first picture is pointed at the file created above, so it alone keeps its thumbnail
    // cell of 30 + 10.
    h.album.m_pictures[0]->m_folder = folder;
    h.album.m_pictures[0]->m_name = QStringLiteral("here.jpg");
    h.Render();
    ASSERT_EQ(h.view->CellOffset(3), 120);
    QString path;
    ASSERT_TRUE(platform::fs::ToDevicePath(dir.file("a.alb"), path));
    ASSERT_TRUE(h.album.OnSaveDocument(path));
    EXPECT_TRUE(h.album.m_pictures[0]->m_exists);
    EXPECT_FALSE(h.album.m_pictures[1]->m_exists);
    EXPECT_EQ(h.view->CellOffset(3), 40 + 60 + 60);
    // With the new widths the third cell starts at offset 100, so this x falls 5 pixels inside it.
    EXPECT_EQ(h.view->HitTestStrip(h.view->StripStart() + 40 + 60 + 5), 2);
}

TEST(StripLayout, PlaceholderTextsAreDrawnInTheirCells) {
    for (Kind kind : {Kind::Film, Kind::Mini}) {
        SCOPED_TRACE(viewtest::KindName(kind));
        StripHarness h(kind);
        viewtest::AddPicture(h.album, Shape::Missing);
        viewtest::AddPicture(h.album, Shape::Pending);
        h.Render();
        const auto& p = h.view->Params();
        // Both strips centre "Loading" both ways on one line; only "Can't load" wraps.
        EXPECT_EQ(p.loading.format, unsigned(platform::TextCenter | platform::TextVCenter));
        EXPECT_NE(p.missing.format & platform::TextWordBreak, 0u);
        // Antialiased text on the strip's grey: count the pixels that took the text's colour.
        auto count = [&](int left, const StripParams::Placeholder& ph, auto inked) {
            // Rows come from the placeholder's own top and bottom, relative to the band; each
            // matching pixel adds one.
            int n = 0;
            for (int y = ph.top; y < ph.bottom; ++y)
                for (int x = left; x < left + ph.width; ++x) n += inked(h.At(x, h.BandTop() + y));
            return n;
        };
        // Antialiasing blends text with the background, so colours are matched by range. Grey has
        // nearly equal channels and fails the reddish test, as white does.
        auto reddish = [](platform::Color c) { return platform::RedOf(c) > platform::GreenOf(c) + 40; };
        auto whitish = [](platform::Color c) {
            return platform::GreenOf(c) > 180 && platform::BlueOf(c) > 180;
        };
        // The first cell is itself a placeholder, so the second starts one placeholder pitch
        // later.
        const int first = p.endDistance, second = first + p.placeholderPitch;
        EXPECT_GT(count(first, p.missing, reddish), 5);
        // The zero counts prove that neither text appears in the other's cell or colour.
        EXPECT_EQ(count(first, p.missing, whitish), 0);
        EXPECT_GT(count(second, p.loading, whitish), 5);
        EXPECT_EQ(count(second, p.loading, reddish), 0);
    }
}

}  // namespace

namespace {

// On a desktop a name wider than the view loses its middle, so that its end and its outline stay
// inside; the device's strips cut it at the edge as before.
TEST(StripLayout, TheDesktopInfoKeepsALongNameInsideTheView) {
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop);
        viewtest::FakeFrame frame;
        frame.clientWidth = 200;
        frame.clientHeight = 268;
        COvViewDoc album;
        album.SetFrame(&frame);
        album.m_zoomMode = COvViewDoc::kZoom100;
        viewtest::FakeHost host;
        host.showInfo = true;
        viewtest::AddPicture(album, Shape::Decoded, 160, 120, 1, 50, 37);
        album.m_pictures[0]->m_name = QStringLiteral("a_long_file_name_for_the_information_0001.jpg");
        CStripView view(desktop ? DesktopFilmStripParams() : FilmStripParams(), &album, &host);
        view.resize(200, 268);
        view.RenderNow();
        // The white text's pixels in the last six columns: none where the name ends inside, some where it
        // runs on past the edge.
        auto white = [&](int columns) {
            int n = 0;
            for (int y = 0; y < 20; ++y)
                for (int x = view.ClientWidth() - columns; x < view.ClientWidth(); ++x)
                    if (viewtest::PixelAt(*view.BackBuffer(), x, y) == RGB(255, 255, 255)) ++n;
            return n;
        };
        if (desktop)
            EXPECT_EQ(white(6), 0);
        else
            EXPECT_GT(white(6), 0);
    }
}

}  // namespace
