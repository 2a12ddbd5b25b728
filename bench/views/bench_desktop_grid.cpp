// The desktop grid at its largest: 10 000 pictures at the 256-pixel Thumbnail Size on a 1920 x 1080
// client, one scroll step against the floor of copying the same client area once; and what putting a
// 1920 x 1080 back buffer on a window costs in the views' format (and in the 24-bit one they had
// before) against the formats the raster engine draws without converting.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWheelEvent>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "QtBench.h"
#include "platform/gdi/BitmapImage.h"
#include "platform/qt/ViewWidget.h"
#include "StripFixtures.h"
#include "views/GridParams.h"
#include "views/ThumbnailsView.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kPictures = 10000;

struct LargeHost : viewtest::FakeHost {
    int ThumbnailSize() const override { return 256; }
};

struct Grid {
    viewtest::FakeFrame frame;
    COvViewDoc album;
    LargeHost host;
    std::unique_ptr<CThumbnailsView> view;
};

std::unique_ptr<Grid> g_grid;

// Sixteen distinct photos' thumbnails, landscape and portrait, shared by the pictures so that the
// album holds 10 000 without 1.5 GB of pixels; each cell still draws a 256-pixel thumbnail.
Grid& TheGrid() {
    if (g_grid) return *g_grid;
    g_grid = std::make_unique<Grid>();
    Grid& g = *g_grid;
    g.album.SetFrame(&g.frame);
    std::vector<std::shared_ptr<platform::Bitmap>> thumbs;
    for (unsigned i = 0; i < 16; ++i)
        thumbs.push_back(i % 3 ? viewtest::MakePhoto(256, 192, i) : viewtest::MakePhoto(192, 256, i));
    for (int i = 0; i < kPictures; ++i) {
        Image& p = viewtest::AddPicture(g.album, viewtest::Shape::Pending);
        p.m_pixels->SetThumbnail(thumbs[size_t(i) % thumbs.size()]);
        p.m_thumbnailLoaded = true;
    }
    g.album.SetCurrent(kPictures / 2, true);
    g.view = std::make_unique<CThumbnailsView>(&g.album, &g.host, nullptr, DesktopGridParams());
    g.view->resize(kWidth, kHeight);
    g.view->show();
    QCoreApplication::processEvents();
    g.view->OnActivateView();
    g.view->RenderNow();
    return g;
}

// One line step down and back, as a wheel notch's first line, all of what the view does for it: the
// back buffer's and the window's pixels move, the uncovered rows are drawn and put on the window
// (the scroll's own repaint, on the offscreen platform's backing store).
void BM_DesktopGridScrollStep(benchmark::State& state) {
    Grid& g = TheGrid();
    bool down = true;
    for (auto _ : state) {
        g.view->OnVScroll(down ? platform::ScrollCode::LineDown : platform::ScrollCode::LineUp, 0);
        down = !down;
    }
    state.SetLabel(std::to_string(g.view->Layout().columns) + " columns, 256-pixel cells");
}

// A wheel notch down and back (three lines at Qt's default), as the view receives it.
void BM_DesktopGridWheelNotch(benchmark::State& state) {
    Grid& g = TheGrid();
    const QPointF at(kWidth / 2.0, kHeight / 2.0);
    bool down = true;
    for (auto _ : state) {
        QWheelEvent wheel(at, g.view->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(g.view.get(), &wheel);
        down = !down;
    }
}

// The whole client area drawn again (a resize, a new Thumbnail Size, the album changed), not shown.
void BM_DesktopGridRepaint(benchmark::State& state) {
    Grid& g = TheGrid();
    for (auto _ : state) {
        g.view->Invalidate();
        g.view->RenderNow();
    }
}

// The floor: the same client area's bytes copied once, row by row, as the least any repaint costs.
void BM_DesktopGridClientCopy(benchmark::State& state) {
    Grid& g = TheGrid();
    const platform::Bitmap& from = *g.view->BackBuffer();
    const size_t row = size_t(from.PixelWidth()) * size_t(from.BytesPerPixel());
    std::vector<uint8_t> to(row * size_t(from.PixelHeight()));
    for (auto _ : state) {
        for (int y = 0; y < from.PixelHeight(); ++y)
            std::memcpy(to.data() + row * size_t(y), from.Bits() + size_t(from.Stride()) * size_t(y), row);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

QImage Noise(QImage::Format format) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) line[x] = 0xff000000u | (random() & 0xffffffu);
    }
    return image.convertToFormat(format);
}

// A views' back buffer as ViewWidget makes it and wraps it for its paint event, holding the same noise.
struct ViewBuffer {
    std::unique_ptr<platform::Bitmap> bitmap =
        platform::Bitmap::Create(kWidth, kHeight, 1, platform::ViewWidget::kBufferFormat);
    QImage image;
    ViewBuffer() {
        const QImage noise = Noise(QImage::Format_RGB32);
        QImage pixels = platform::WrapAsImage(*bitmap);
        QPainter(&pixels).drawImage(0, 0, noise);
        image = platform::WrapAsImage(static_cast<const platform::Bitmap&>(*bitmap));
    }
};

// A back buffer put on a window's backing store as a paint event does: drawImage onto an RGB32 image
// (the offscreen and X11 backing stores' format) or onto a pixmap. Format_Invalid stands for the
// views' own buffer.
void BM_Present(benchmark::State& state, QImage::Format source, bool pixmap) {
    ViewBuffer view;
    const QImage buffer = source == QImage::Format_Invalid ? view.image : Noise(source);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPixmap pix(kWidth, kHeight);
    for (auto _ : state) {
        QPainter painter;
        if (pixmap)
            painter.begin(&pix);
        else
            painter.begin(&image);
        painter.drawImage(0, 0, buffer);
        painter.end();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DesktopGridScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopGridWheelNotch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopGridRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopGridClientCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, views_to_image, QImage::Format_Invalid, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, BGR888_to_image, QImage::Format_BGR888, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, RGB32_to_image, QImage::Format_RGB32, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, ARGB32P_to_image, QImage::Format_ARGB32_Premultiplied, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, views_to_pixmap, QImage::Format_Invalid, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, BGR888_to_pixmap, QImage::Format_BGR888, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, RGB32_to_pixmap, QImage::Format_RGB32, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, ARGB32P_to_pixmap, QImage::Format_ARGB32_Premultiplied, true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { g_grid.reset(); });
}
