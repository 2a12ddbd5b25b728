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

#include <sys/mman.h>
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

// An image whose pixels start `offset` bytes into a page of their own mapping, so that where the
// allocator happens to put a buffer does not decide a figure: a copy to memory 16 bytes further into
// its page than the source runs into the processor's 4 KB address aliasing.
class PagedImage {
public:
    PagedImage(const QImage& pixels, size_t offset) : bytes_(size_t(pixels.sizeInBytes()) + 4096) {
        map_ = static_cast<uchar*>(::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        image_ = QImage(map_ + offset, pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format());
        std::memcpy(image_.bits(), pixels.constBits(), size_t(pixels.sizeInBytes()));
    }
    ~PagedImage() { ::munmap(map_, bytes_); }
    PagedImage(const PagedImage&) = delete;
    PagedImage& operator=(const PagedImage&) = delete;
    QImage& Image() { return image_; }

private:
    size_t bytes_;
    uchar* map_;
    QImage image_;
};

constexpr size_t kHalfPage = 2048;
constexpr size_t kMallocOffset = 16;  // where glibc puts a block it maps for itself

enum class Source { Views, PageStart, BGR888, RGB32, ARGB32P };

// A back buffer put on a window's backing store as a paint event does: drawImage onto an RGB32 image
// laid out as a malloc'd QImage of that size is (Qt's offscreen and non-shared-memory X11 backing
// stores) or onto a pixmap as Qt makes it. The sources: the views' own buffer as ViewWidget makes it;
// an RGB32 buffer at the start of its page, where the views' mapped buffers began before; and plain
// images in three formats half a page in, clear of the aliasing, for what each format costs.
void BM_Present(benchmark::State& state, Source source, bool pixmap) {
    ViewBuffer view;
    std::unique_ptr<PagedImage> paged;
    switch (source) {
        case Source::Views:
            break;
        case Source::PageStart:
            paged = std::make_unique<PagedImage>(Noise(QImage::Format_RGB32), 0);
            break;
        case Source::BGR888:
            paged = std::make_unique<PagedImage>(Noise(QImage::Format_BGR888), kHalfPage);
            break;
        case Source::RGB32:
            paged = std::make_unique<PagedImage>(Noise(QImage::Format_RGB32), kHalfPage);
            break;
        case Source::ARGB32P:
            paged = std::make_unique<PagedImage>(Noise(QImage::Format_ARGB32_Premultiplied), kHalfPage);
            break;
    }
    const QImage buffer = paged ? paged->Image() : view.image;
    PagedImage image(QImage(kWidth, kHeight, QImage::Format_RGB32), kMallocOffset);
    QPixmap pix(kWidth, kHeight);
    for (auto _ : state) {
        QPainter painter;
        if (pixmap)
            painter.begin(&pix);
        else
            painter.begin(&image.Image());
        painter.drawImage(0, 0, buffer);
        painter.end();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DesktopGridScrollStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopGridWheelNotch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopGridRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopGridClientCopy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, views_to_image, Source::Views, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, page_start_to_image, Source::PageStart, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, BGR888_to_image, Source::BGR888, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, RGB32_to_image, Source::RGB32, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, ARGB32P_to_image, Source::ARGB32P, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, views_to_pixmap, Source::Views, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, page_start_to_pixmap, Source::PageStart, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, BGR888_to_pixmap, Source::BGR888, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, RGB32_to_pixmap, Source::RGB32, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Present, ARGB32P_to_pixmap, Source::ARGB32P, true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { g_grid.reset(); });
}
