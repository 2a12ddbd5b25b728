#include <gtest/gtest.h>

#include <QCoreApplication>

#include "StripHarness.h"
#include "platform/gdi/BitmapImage.h"
#include "platform/gdi/DC.h"
#include "platform/ui/ScriptedUi.h"
#include "views/BandLightening.h"

using platform::RGB;
using viewtest::Kind;
using viewtest::Shape;
using viewtest::StripHarness;

namespace {

constexpr platform::Color kStripBackground = RGB(100, 100, 120);
constexpr platform::Color kPictureBackground = RGB(70, 70, 100);

TEST(BandLightening, EveryByteValueAndEveryPosition) {
    // 87 pixels: rows of 261 bytes plus padding, so the word loop and the byte tail both run.
    auto band = platform::Bitmap::Create(87, 3);
    ASSERT_TRUE(band);
    for (size_t i = 0; i < band->ByteSize(); ++i) band->Bits()[i] = uint8_t(i * 7);
    LightenBand(*band);
    for (size_t i = 0; i < band->ByteSize(); ++i) {
        const int c = uint8_t(i * 7);
        ASSERT_EQ(band->Bits()[i], (3 * c + 255) / 4) << "byte " << i << " value " << c;
    }
    auto one = viewtest::MakeSolid(1, 1, RGB(0, 128, 255));
    LightenBand(*one);
    EXPECT_EQ(viewtest::PixelAt(*one, 0, 0), RGB(63, 159, 255));
}

// A solid picture exactly as large as the view: the whole band is the lightened picture.
TEST(StripBand, FrostsThePictureUnderIt) {
    for (Kind kind : {Kind::Film, Kind::Mini}) {
        SCOPED_TRACE(viewtest::KindName(kind));
        StripHarness h(kind);
        auto& picture = viewtest::AddPicture(h.album, Shape::Decoded, 240, 268, 1, 50, 37);
        picture.m_pixels->SetPicture(viewtest::MakeSolid(240, 268, RGB(0, 128, 255)));
        h.Render();
        EXPECT_EQ(h.At(120, 100), RGB(0, 128, 255));
        EXPECT_EQ(h.At(200, h.BandTop() + 2), RGB(63, 159, 255));
        EXPECT_EQ(h.At(239, h.Height() - 1), RGB(63, 159, 255));
        // The band's top row is a black line across the whole width.
        EXPECT_EQ(h.At(0, h.BandTop()), RGB(0, 0, 0));
        EXPECT_EQ(h.At(239, h.BandTop()), RGB(0, 0, 0));
        EXPECT_EQ(h.At(120, h.BandTop() - 1), RGB(0, 128, 255));
    }
}

// A 100 x 250 picture in the film strip: margins left, right and below it, in both areas.
TEST(StripBand, MarginsTakeTheStripBackground) {
    for (int width : {240, 241}) {
        SCOPED_TRACE(width);
        StripHarness h(Kind::Film, width, 268);
        auto& picture = viewtest::AddPicture(h.album, Shape::Decoded, 100, 250, 1, 50, 37);
        picture.m_pixels->SetPicture(viewtest::MakeSolid(100, 250, RGB(0, 128, 255)));
        h.Render();
        const int band = h.BandTop();
        struct {
            int x, y;
            platform::Color expected;
        } probes[] = {
            {5, 100, kPictureBackground},    // left of the picture
            {100, 100, RGB(0, 128, 255)},    // the picture
            {175, 100, kPictureBackground},  // right of it
            {100, 4, kPictureBackground},    // above it (9 rows)
            {100, band + 5, RGB(63, 159, 255)},
            {100, band + 52, kStripBackground},  // below the picture: the last 9 rows
            {65, band + 30, kStripBackground},
            {175, band + 30, kStripBackground},
            // An odd width makes the right margin a pixel wider than the left one; it still ends at
            // the view's edge, not in lightened black.
            {width - 1, band + 30, kStripBackground},
        };
        for (const auto& p : probes) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(h.At(p.x, p.y), p.expected);
        }
    }
}

// The background, and over it the file's name and why it does not show, in white.
TEST(StripBand, PictureThatCannotBeDecodedShowsTheBackgroundAndWhy) {
    StripHarness h(Kind::Film);
    viewtest::AddPicture(h.album, Shape::Missing);
    h.Render();
    EXPECT_EQ(h.At(2, 2), kPictureBackground);
    EXPECT_EQ(h.At(200, h.BandTop() + 30), kStripBackground);
    int white = 0;
    for (int y = 0; y < h.BandTop(); ++y)
        for (int x = 0; x < 240; ++x) white += h.At(x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 50);
}

// A picture reduced to fit a wider view (400 x 400 at 0.75 in 400 x 300, drawn at x 50 to 350): the band
// frosts the very pixels drawn beneath it, red left of x 200 and blue right of it, in a full repaint
// and in the ticks of a glide alike.
TEST(StripBand, FrostsExactlyThePixelsDrawnBeneathIt) {
    StripHarness h(Kind::Film, 400, 300);
    h.album.m_zoomMode = COvViewDoc::kZoomFitScreen;
    auto& picture = viewtest::AddPicture(h.album, Shape::Decoded, 400, 400, 1, 50, 37);
    auto pixels = viewtest::MakeSolid(400, 400, RGB(255, 0, 0));
    platform::DC(*pixels).FillRect({200, 0, 400, 400}, RGB(0, 0, 255));
    picture.m_pixels->SetPicture(std::move(pixels));
    viewtest::AddPicture(h.album, Shape::Thumbnail, 160, 120, 2, 50, 37);
    h.album.UpdateZoom();
    ASSERT_EQ(h.album.m_zoomFactor, 0.75f);
    h.Render();
    // The repaint that follows draws from the filtered copy of the picture at that zoom.
    QCoreApplication::processEvents();
    h.Render();
    const int y = h.BandTop() + 3;
    auto probe = [&] {
        EXPECT_EQ(h.At(190, y), RGB(255, 63, 63));
        EXPECT_EQ(h.At(240, y), RGB(63, 63, 255));
        EXPECT_EQ(h.At(340, y), RGB(63, 63, 255));
        EXPECT_EQ(h.At(20, y), kStripBackground);
        EXPECT_EQ(h.At(380, y), kStripBackground);
    };
    probe();
    ASSERT_TRUE(h.view->ScrollToPicture(1, 5));
    h.view->OnTimer(CStripView::kAnimationTimer);
    h.view->OnTimer(CStripView::kAnimationTimer);
    probe();
}

TEST(StripBand, InfoTextOnlyWhenTheFrameShowsIt) {
    for (bool info : {false, true}) {
        SCOPED_TRACE(info);
        StripHarness h(Kind::Film);
        auto& picture = viewtest::AddPicture(h.album, Shape::Decoded, 240, 268, 1, 50, 37);
        picture.m_pixels->SetPicture(viewtest::MakeSolid(240, 268, RGB(0, 128, 255)));
        h.host.showInfo = info;
        h.Render();
        int white = 0, black = 0;
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 100; ++x) {
                white += h.At(x, y) == RGB(255, 255, 255);
                black += h.At(x, y) == RGB(0, 0, 0);
            }
        }
        EXPECT_EQ(white > 0, info);
        EXPECT_EQ(black > 0, info);
    }
}

TEST(StripBand, EmptyAlbumSaysSo) {
    StripHarness h(Kind::Film);
    h.host.showInfo = true;
    h.Render();
    EXPECT_EQ(h.At(200, 200), kPictureBackground);
    EXPECT_EQ(h.At(200, h.BandTop()), kPictureBackground);  // no strip at all
    int white = 0;
    for (int y = 3; y < 25; ++y)
        for (int x = 3; x < 120; ++x) white += h.At(x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 20);
}

TEST(StripBand, BandThatCannotBeMadeIsReportedAndNotDrawn) {
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    StripHarness h(Kind::Film);
    h.AddThumbnails(2);
    auto target = viewtest::MakeSolid(240, 268, RGB(1, 2, 3));
    const size_t limit = platform::Bitmap::AllocationLimit();
    platform::Bitmap::SetAllocationLimit(16);
    h.view->DrawStrip(*target, nullptr, 0);
    platform::Bitmap::SetAllocationLimit(limit);
    platform::ui::SetUi(nullptr);
    const auto boxes = ui.callsOf(platform::ui::ScriptedUi::Kind::MessageBox);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, QStringLiteral("Error"));
    EXPECT_EQ(boxes[0].icon, platform::ui::Icon::Information);
    EXPECT_FALSE(boxes[0].text.isEmpty());
    EXPECT_EQ(viewtest::PixelAt(*target, 20, 240), RGB(1, 2, 3));
}

}  // namespace
