/*
 * Runs slide shows without waiting for real time: ShowHarness starts a view on its own album and
 * the tests call OnTimer for each tick. They look at the result through the record of slides, the
 * pixels in the back buffer and the count of ended shows in the fake host. The placement rules are
 * checked separately, on plain numbers. A recurring rule is that the show works on copies, so the
 * album's pictures and its current index stay as they were.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <cstring>
#include <memory>

#include "StripFixtures.h"
#include "core/ops/Crop.h"
#include "platform/gdi/Color.h"
#include "views/SlidePlacement.h"
#include "views/SlideShowView.h"

using platform::Color;
using platform::RGB;
using viewtest::AddPicture;
using viewtest::PixelAt;
using viewtest::Shape;

namespace {

// The colour expected wherever no slide covers the screen.
constexpr Color kBackground = RGB(70, 70, 100);

// The rectangle alone, with an equality test, so that one check compares all four numbers.
struct Placed {
    int x, y, width, height;
    friend bool operator==(const Placed& a, const Placed& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

Placed Of(const SlidePlacement& p) {
    return {p.x, p.y, p.width, p.height};
}

// A show of the album on a 240 x 320 screen (or another size), driven tick by tick.
struct ShowHarness {
    explicit ShowHarness(int screenWidth = 240, int screenHeight = 320)
        : width(screenWidth), height(screenHeight) {}
    // The view gets its size before Begin, because the first slide is placed by the size of the
    // screen. The delay is only a setting here, as the tests send the ticks themselves.
    CSlideShowView& Start(bool autoRotate = false, bool panScan = false) {
        SlideShowOptions options;
        options.delayMs = 1000;
        options.autoRotate = autoRotate;
        options.panScan = panScan;
        view = std::make_unique<CSlideShowView>(album, options, &host);
        view->resize(width, height);
        view->Begin();
        return *view;
    }
    Color At(int x, int y) {
        // Draws first, so the pixel read belongs to the present state and not to an earlier one.
        view->RenderNow();
        return PixelAt(*view->BackBuffer(), x, y);
    }

    // The view is the last member and so is destroyed first, while the album and host it points to
    // still exist.
    int width, height;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CSlideShowView> view;
};

}  // namespace

// Pan-scan takes the larger of the two ratios and fitting the smaller. For 640 x 480 on 240 x 320
// these are 0.6667 and 0.375, so pan-scan gives a width of 426 that starts at (240 - 426) / 2 =
// -93.
TEST(SlidePlacement, FitsOrFillsTheScreenAndTurnsAcrossIt) {
    struct Case {
        int w, h, cw, ch;
        bool autoRotate, panScan;
        Placed placed;
    } cases[] = {
        {640, 480, 240, 320, true, false, {0, 0, 240, 320}},     // turned to 480 x 640, s = 0.5
        {640, 480, 240, 320, false, true, {-93, 0, 426, 320}},   // pan-scan, s = 0.6667
        {640, 480, 240, 320, false, false, {0, 70, 240, 180}},   // fitted, s = 0.375
        {200, 100, 240, 320, true, false, {20, 110, 200, 100}},  // never enlarged
        {200, 100, 240, 320, false, true, {20, 110, 200, 100}},
        {300, 100, 240, 320, true, false, {70, 10, 100, 300}},  // turned to 100 x 300
        {200, 150, 240, 320, true, false, {20, 85, 200, 150}},  // not wider than the screen: not turned
        {640, 480, 320, 240, true, false, {0, 0, 320, 240}},    // a landscape screen keeps landscape
        {480, 640, 320, 240, true, false, {0, 0, 320, 240}},    // and turns portrait pictures
        {640, 480, 300, 300, true, false, {0, 37, 300, 225}},   // a square screen turns nothing
    };
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        // PlaceSlide knows nothing of turning, so the caller swaps the sides before it asks for
        // the place.
        if (c.autoRotate && ShouldAutoRotate(w, h, c.cw, c.ch)) std::swap(w, h);
        EXPECT_EQ(Of(PlaceSlide(w, h, c.cw, c.ch, c.panScan)), c.placed)
            << c.w << "x" << c.h << " on " << c.cw << "x" << c.ch;
    }
}

TEST(SlideShow, ShowsEverySlideInTurnFromTheAheadCopyAndThenCloses) {
    ShowHarness s;
    for (unsigned i = 0; i < 3; ++i) AddPicture(s.album, Shape::Decoded, 200, 100, i + 1);
    // The show starts at slide 0 although picture 1 is current, and the index must still be 1 at
    // the end.
    s.album.m_current = 1;
    CSlideShowView& show = s.Start();
    EXPECT_EQ(show.Slide(), 0);
    EXPECT_TRUE(show.HasTimer(CSlideShowView::kSlideTimer));
    // The slide covers x 20 to 219 and y 110 to 209, so the points (19, 110) and (20, 210) checked
    // below lie just outside it.
    EXPECT_EQ(Of(show.Record().rect), (Placed{20, 110, 200, 100}));
    EXPECT_EQ(s.At(20, 110), PixelAt(*s.album.m_pictures[0]->m_pixels->bitmap, 0, 0));
    EXPECT_EQ(s.At(19, 110), kBackground);
    EXPECT_EQ(s.At(20, 210), kBackground);
    // The next slide is decoded while this one shows; the tick then only draws it.
    EXPECT_FALSE(show.DecodeAhead());
    EXPECT_EQ(show.AheadIndex(), 1);
    const Color ahead = PixelAt(*s.album.m_pictures[1]->m_pixels->bitmap, 0, 0);
    // Repaints the album's picture after the copy was made. If the tick took its pixels from the
    // album, the check below would find the new colour.
    s.album.m_pictures[1]->m_pixels->SetPicture(viewtest::MakeSolid(200, 100, RGB(1, 2, 3)));
    show.OnTimer(CSlideShowView::kSlideTimer);
    EXPECT_EQ(show.Slide(), 1);
    EXPECT_EQ(s.At(20, 110), ahead);
    show.OnTimer(CSlideShowView::kSlideTimer);
    EXPECT_EQ(show.Slide(), 2);
    EXPECT_EQ(s.host.showsEnded, 0);
    show.OnTimer(CSlideShowView::kSlideTimer);
    EXPECT_TRUE(show.IsClosed());
    EXPECT_EQ(s.host.showsEnded, 1);
    EXPECT_FALSE(show.HasTimer(CSlideShowView::kSlideTimer));
    const SlideShowRecord r = show.Record();
    // An assertion, because the loop below reads three entries and must not run past a shorter
    // list.
    ASSERT_EQ(r.history.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r.history[size_t(i)].index, i);
    EXPECT_FALSE(r.running);
    EXPECT_EQ(s.album.m_current, 1);
    show.OnTimer(CSlideShowView::kSlideTimer);  // a late tick does nothing more
    EXPECT_EQ(s.host.showsEnded, 1);
}

TEST(SlideShow, TurnsItsOwnCopyAndLeavesEditsAlone) {
    ShowHarness s;
    Image& edited = AddPicture(s.album, Shape::Decoded, 640, 480);
    ASSERT_TRUE(Crop(edited, 0, 0, 600, 480));
    // Taken after the crop, so the later comparison shows whether the show itself replaced the
    // bitmap.
    const platform::Bitmap* pixels = edited.m_pixels->bitmap.get();
    CSlideShowView& show = s.Start(true);
    // 240 / 480 = 0.5 is smaller than 320 / 600, so the slide is 300 high and leaves 10 pixels
    // above and below.
    EXPECT_EQ(Of(show.Record().rect), (Placed{0, 10, 240, 300}));  // turned to 480 x 600, s = 0.5
    EXPECT_EQ(edited.m_pixels->width, 600);
    EXPECT_EQ(edited.m_pixels->bitmap.get(), pixels);
    show.OnTimer(CSlideShowView::kSlideTimer);
    EXPECT_TRUE(show.IsClosed());
    EXPECT_TRUE(edited.m_modified);
    EXPECT_TRUE(edited.m_loaded);
    EXPECT_EQ(edited.m_pixels->width, 600);
}

TEST(SlideShow, ATapAKeyOrAWindowCloseEndsItAtOnce) {
    enum Way { Tap, RightButton, Escape, Letter, Close };
    // Each way gets a fresh show with two slides. Ending on slide 0 therefore means the input
    // closed it, not the end of the album.
    for (Way way : {Tap, RightButton, Escape, Letter, Close}) {
        ShowHarness s;
        AddPicture(s.album, Shape::Decoded, 200, 100);
        AddPicture(s.album, Shape::Decoded, 200, 100, 2);
        CSlideShowView& show = s.Start();
        // The point (5, 5) lies on the background, outside the slide, and still ends the show.
        if (way == Tap) show.OnStylusDown({5, 5});
        if (way == RightButton) show.OnTapAndHold({5, 5});
        if (way == Escape || way == Letter) {
            QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
            QCoreApplication::sendEvent(&show, &shift);
            EXPECT_FALSE(show.IsClosed());  // a modifier alone is no key press
            QKeyEvent key(QEvent::KeyPress, way == Escape ? Qt::Key_Escape : Qt::Key_A, Qt::NoModifier);
            QCoreApplication::sendEvent(&show, &key);
        }
        if (way == Close) show.close();
        EXPECT_TRUE(show.IsClosed()) << way;
        // Exactly one, so the host is not told twice, whichever way the show closes.
        EXPECT_EQ(s.host.showsEnded, 1) << way;
        EXPECT_EQ(show.Slide(), 0);
        EXPECT_EQ(s.album.m_current, 0);
    }
}

TEST(SlideShow, ClosesWhenTheAlbumChangesUnderIt) {
    ShowHarness s;
    for (unsigned i = 0; i < 3; ++i) AddPicture(s.album, Shape::Decoded, 200, 100, i + 1);
    CSlideShowView& show = s.Start();
    show.OnTimer(CSlideShowView::kSlideTimer);
    s.album.m_pictures.pop_back();  // taken away without an update: the next tick finds out
    show.OnTimer(CSlideShowView::kSlideTimer);
    EXPECT_TRUE(show.IsClosed());
    EXPECT_EQ(s.host.showsEnded, 1);

    ShowHarness other;
    AddPicture(other.album, Shape::Decoded, 200, 100);
    CSlideShowView& second = other.Start();
    // The new album again has one picture, so the count alone would not reveal the change. The
    // view must close on the update, without waiting for a tick.
    other.album.DeleteContents();  // another album opened (a hand-over)
    AddPicture(other.album, Shape::Decoded, 200, 100);
    other.album.UpdateAllViews();
    EXPECT_TRUE(second.IsClosed());
}

TEST(SlideShow, AOnePictureAlbumWhoseSlideCannotBeDecodedShowsTheBackgroundForOneDelay) {
    ShowHarness s;
    AddPicture(s.album, Shape::Missing);
    CSlideShowView& show = s.Start();
    EXPECT_EQ(s.At(120, 160), kBackground);
    EXPECT_EQ(show.Record().index, 0);
    EXPECT_FALSE(show.DecodeAhead());  // nothing after it
    show.OnTimer(CSlideShowView::kSlideTimer);
    // The bad picture still counts as a shown slide: it uses up its delay and enters the history.
    EXPECT_TRUE(show.IsClosed());
    EXPECT_EQ(show.Record().history.size(), 1u);
}

TEST(SlideShow, AReducedSlideIsDrawnFiltered) {
    ShowHarness s;
    Image& picture = AddPicture(s.album, Shape::Decoded, 480, 640);
    // Alternate black and white columns: at half size a filtered slide is grey, a sampled one is not.
    platform::Bitmap& bits = *picture.m_pixels->bitmap;
    // A pixel takes three bytes. Setting them all to the same value keeps the columns free of
    // colour, so checking red alone is enough.
    for (int y = 0; y < bits.Height(); ++y)
        for (int x = 0; x < bits.Width(); ++x) std::memset(bits.Row(y) + 3 * x, x % 2 ? 255 : 0, 3);
    s.Start();
    const Color c = s.At(120, 160);
    // The mean of 0 and 255 is 127.5, and the tolerance of 2 leaves room for rounding. A sampled
    // slide would give 0 or 255.
    EXPECT_NEAR(int(platform::RedOf(c)), 128, 2);
}
