#include <gtest/gtest.h>

#include <memory>

#include "StripFixtures.h"
#include "platform/Keys.h"
#include "platform/gdi/Color.h"
#include "res/CommandIds.h"
#include "views/ImageEditView.h"

using platform::Color;
using platform::Rect;
using platform::RGB;
using viewtest::AddPicture;
using viewtest::PixelAt;
using viewtest::Shape;

namespace {

constexpr Color kBackground = RGB(70, 70, 100);

// The edit view on its own album and host, 240 x 268 as under a hidden toolbar, zoom 100 %.
struct EditHarness {
    EditHarness() {
        album.SetFrame(&frame);
        album.m_zoomMode = COvViewDoc::kZoom100;
        view = std::make_unique<CImageEditView>(&album, &host);
        view->resize(240, 268);
    }
    Image& Add(int width, int height, unsigned seed = 1) {
        return AddPicture(album, Shape::Decoded, width, height, seed);
    }
    Color At(int x, int y) { return PixelAt(*view->BackBuffer(), x, y); }
    static Color Pixel(const Image& picture, int x, int y) {
        return PixelAt(*picture.m_pixels->bitmap, x, y);
    }
    void Drag(QPoint from, QPoint to) {
        view->OnStylusDown(from);
        view->OnStylusMove(to);
        view->RenderNow();
        view->OnStylusUp(to);
    }
    // A band dragged in crop mode, settled by the stylus coming up.
    Rect Band(QPoint from, QPoint to) {
        if (!view->CropMode()) view->ToggleCrop();
        Drag(from, to);
        return view->CropRect();
    }

    viewtest::FakeFrame frame;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CImageEditView> view;
};

Color Inverted(Color c) {
    return RGB(255 - platform::RedOf(c), 255 - platform::GreenOf(c), 255 - platform::BlueOf(c));
}

}  // namespace

TEST(EditView, ASmallPictureIsCentredWithItsMarginsFilledAndDoesNotPan) {
    EditHarness h;
    const Image& picture = h.Add(100, 80);
    h.view->RenderNow();
    EXPECT_EQ(h.At(70, 94), EditHarness::Pixel(picture, 0, 0));
    EXPECT_EQ(h.At(169, 173), EditHarness::Pixel(picture, 99, 79));
    for (auto [x, y] : {std::pair{69, 100}, {170, 100}, {100, 93}, {100, 174}, {0, 0}, {239, 267}})
        EXPECT_EQ(h.At(x, y), kBackground) << x << "," << y;
    h.Drag({100, 100}, {40, 30});
    EXPECT_FALSE(h.view->HasCapture());
    EXPECT_EQ(h.album.m_panX, 0);
    EXPECT_EQ(h.album.m_panY, 0);
    h.view->RenderNow();
    EXPECT_EQ(h.At(70, 94), EditHarness::Pixel(picture, 0, 0));
}

TEST(EditView, PanDragsStopAtThePicturesEdges) {
    struct Case {
        float zoom;
        QPoint from, to;
        int panX, panY;
    } cases[] = {
        {1.0f, {200, 100}, {170, 100}, 30, 0},         // 30 to the left
        {1.0f, {100, 100}, {160, 130}, 0, 0},          // right and down from 0: nothing
        {1.0f, {230, 200}, {-2000, -2000}, 400, 212},  // 640 - 240, 480 - 268
        {1.2f, {230, 200}, {-2000, -2000}, 528, 308},  // 768 - 240, 576 - 268
    };
    for (const Case& c : cases) {
        EditHarness h;
        h.Add(640, 480);
        h.album.m_zoomFactor = c.zoom;
        h.view->OnStylusDown(c.from);
        EXPECT_TRUE(h.view->HasCapture());
        EXPECT_EQ(h.view->cursor().shape(), Qt::ClosedHandCursor);
        h.view->OnStylusMove(c.to);
        h.view->RenderNow();  // the drawing commits the pan moved so far
        EXPECT_EQ(h.album.m_panX, c.panX) << c.zoom;
        EXPECT_EQ(h.album.m_panY, c.panY) << c.zoom;
        h.view->OnStylusUp(c.to);
        EXPECT_EQ(h.album.m_panX, c.panX) << c.zoom;
        EXPECT_EQ(h.album.m_panY, c.panY) << c.zoom;
        EXPECT_FALSE(h.view->HasCapture());
        EXPECT_EQ(h.view->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST(EditView, ATapKeepsThePanAndThePannedPictureIsDrawnFromIt) {
    EditHarness h;
    const Image& picture = h.Add(640, 480);
    h.album.SetPan(100, 50);
    h.Drag({120, 120}, {120, 120});
    EXPECT_EQ(h.album.m_panX, 100);
    EXPECT_EQ(h.album.m_panY, 50);
    h.view->RenderNow();
    EXPECT_EQ(h.At(0, 0), EditHarness::Pixel(picture, 100, 50));
    EXPECT_EQ(h.At(239, 267), EditHarness::Pixel(picture, 339, 317));
}

TEST(EditView, CropsThePictureToTheBandAsDrawn) {
    EditHarness h;
    Image& picture = h.Add(100, 80);
    const Color kept = EditHarness::Pixel(picture, 20, 0);
    h.view->RenderNow();
    EXPECT_EQ(h.Band({150, 120}, {90, 60}), (Rect{90, 94, 150, 120}));
    EXPECT_EQ(h.view->CropAnchor(), (platform::Point{150, 120}));
    EXPECT_TRUE(h.view->CropMode());
    EXPECT_EQ(h.view->cursor().shape(), Qt::CrossCursor);
    // A tap inside cuts the picture down to the columns and rows seen in the band.
    h.view->OnStylusDown({100, 100});
    h.view->OnStylusUp({100, 100});
    EXPECT_EQ(picture.m_pixels->width, 60);
    EXPECT_EQ(picture.m_pixels->height, 26);
    EXPECT_EQ(EditHarness::Pixel(picture, 0, 0), kept);
    EXPECT_TRUE(picture.m_modified);
    EXPECT_FALSE(h.view->CropMode());
    EXPECT_EQ(h.view->CropRect(), Rect{});
    EXPECT_TRUE(h.host.cropButton.front());
    EXPECT_FALSE(h.host.cropButton.back());
    EXPECT_EQ(h.album.m_zoomFactor, 1.0f);
    h.view->RenderNow();
    EXPECT_EQ(h.At(90, 121), kept);
    EXPECT_EQ(h.At(89, 121), kBackground);
    EXPECT_EQ(h.At(90, 120), kBackground);
}

// Fitted to the view, the part kept is fitted again: the left quarter of a 480 x 240 picture shown at
// half size, 120 x 240, fits at full size.
TEST(EditView, ACropInAFitModeFitsWhatIsKept) {
    EditHarness h;
    h.album.m_zoomMode = COvViewDoc::kZoomFitScreen;
    Image& picture = h.Add(480, 240);
    h.album.UpdateZoom();
    ASSERT_EQ(h.album.m_zoomFactor, 0.5f);
    h.view->RenderNow();
    h.Band({0, 74}, {60, 194});
    h.view->OnStylusDown({30, 100});
    h.view->OnStylusUp({30, 100});
    ASSERT_EQ(picture.m_pixels->width, 120);
    EXPECT_EQ(h.album.m_zoomFactor, 1.0f);
}

TEST(EditView, TheBandMapsToPicturePixelsAtTheZoomAndFromTheDrawnPosition) {
    struct Case {
        int width, height;
        float zoom;
        QPoint from, to;
        Rect picture;  // what Crop keeps
    } cases[] = {
        {200, 160, 0.5f, {150, 120}, {90, 60}, {40, 0, 160, 52}},  // twice the pixels at 50 %
        // Drawn at x 69 (margin 69.5): the band's first column shows picture column 21, not 20.
        {101, 80, 1.0f, {90, 100}, {100, 110}, {21, 6, 31, 16}},
    };
    for (const Case& c : cases) {
        EditHarness h;
        Image& picture = h.Add(c.width, c.height);
        const Color corner = EditHarness::Pixel(picture, c.picture.left, c.picture.top);
        const Color inside = EditHarness::Pixel(picture, c.picture.left + 1, c.picture.top + 1);
        h.album.m_zoomFactor = c.zoom;
        h.view->RenderNow();
        const Rect band = h.Band(c.from, c.to);
        if (c.zoom == 1.0f) {
            EXPECT_EQ(h.At(band.left + 1, band.top + 1), inside);  // what the band shows before the cut
        }
        h.view->OnStylusDown({band.left, band.top});
        EXPECT_EQ(picture.m_pixels->width, c.picture.Width()) << c.width;
        EXPECT_EQ(picture.m_pixels->height, c.picture.Height()) << c.width;
        EXPECT_EQ(EditHarness::Pixel(picture, 0, 0), corner) << c.width;
    }
}

TEST(EditView, BandsThatLeaveNothingAreDroppedAndCropModeEndsOnCommandOrUpdate) {
    EditHarness h;
    h.Add(100, 80);
    h.Add(100, 80, 2);
    h.view->RenderNow();
    // Wholly in the margin: dropped, crop mode stays on for the next try.
    EXPECT_EQ(h.Band({5, 5}, {40, 40}), Rect{});
    EXPECT_TRUE(h.view->CropMode());
    // "Crop" again leaves crop mode.
    h.Band({80, 100}, {120, 130});
    EXPECT_TRUE(h.view->OnCommand(res::ID_CROP));
    EXPECT_FALSE(h.view->CropMode());
    EXPECT_EQ(h.view->CropRect(), Rect{});
    EXPECT_FALSE(h.host.cropButton.back());
    EXPECT_FALSE(h.view->OnCommand(res::ID_ZOOM_IN));
    // Navigating (any album update) leaves it too, even in the middle of a band.
    h.view->ToggleCrop();
    h.view->OnStylusDown({80, 100});
    h.view->OnStylusMove({120, 130});
    h.album.NextPicture();
    EXPECT_FALSE(h.view->CropMode());
    EXPECT_FALSE(h.view->HasCapture());
    EXPECT_EQ(h.view->CropRect(), Rect{});
    EXPECT_FALSE(h.host.cropButton.back());
    h.view->OnStylusUp({120, 130});
    EXPECT_EQ(h.view->CropRect(), Rect{});
    // Escape leaves crop mode without reaching the frame; out of crop mode keys go to the frame.
    h.view->ToggleCrop();
    EXPECT_TRUE(h.view->OnKeyDown(platform::kKeyEscape));
    EXPECT_FALSE(h.view->CropMode());
    EXPECT_TRUE(h.host.keys.empty());
    h.view->OnKeyDown(platform::kKeyEscape);
    EXPECT_EQ(h.host.keys, std::vector<int>{platform::kKeyEscape});
    // Leaving edit mode hides the view: crop mode ends with it.
    h.view->show();
    h.view->ToggleCrop();
    h.view->hide();
    EXPECT_FALSE(h.view->CropMode());
    EXPECT_FALSE(h.host.cropButton.back());
}

TEST(EditView, TheBandInvertsWhileDraggedThenBlinksBlackAndWhite) {
    EditHarness h;
    h.Add(200, 200);
    h.view->RenderNow();
    const Color under = h.At(60, 60);
    h.view->ToggleCrop();
    h.view->OnStylusDown({60, 60});
    h.view->RenderNow();
    EXPECT_EQ(h.At(60, 60), under);  // an empty band draws nothing
    h.view->OnStylusMove({150, 150});
    h.view->RenderNow();
    EXPECT_EQ(h.At(60, 60), Inverted(under));
    h.view->OnStylusUp({150, 150});
    h.view->RenderNow();
    const Color first = h.At(60, 60);
    ASSERT_TRUE(first == RGB(0, 0, 0) || first == RGB(255, 255, 255));
    h.view->BlinkStep();
    h.view->RenderNow();
    EXPECT_EQ(h.At(60, 60), first == RGB(0, 0, 0) ? RGB(255, 255, 255) : RGB(0, 0, 0));
    // The gaps of the dashes keep the picture.
    EXPECT_NE(h.At(67, 60), RGB(0, 0, 0));
    // Out of crop mode nothing of the band is left.
    h.view->ToggleCrop();
    h.view->RenderNow();
    EXPECT_EQ(h.At(60, 60), under);
}

TEST(EditView, AnEmptyAlbumShowsTheBackgroundAndIgnoresTheStylusAndCrop) {
    EditHarness h;
    h.view->RenderNow();
    EXPECT_EQ(h.At(200, 200), kBackground);
    EXPECT_NE(h.At(8, 10), kBackground);  // "No Picture Files"
    h.view->ToggleCrop();
    EXPECT_FALSE(h.view->CropMode());
    h.view->OnStylusDown({100, 100});
    EXPECT_FALSE(h.view->HasCapture());
    h.view->OnStylusUp({100, 100});
}
