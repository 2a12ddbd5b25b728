// Costs of the edit view's pan drag and of the slide show's tick. A drag step is one drawing of the
// view: it must cost the window's pixels, whatever the picture's size. A tick draws a slide that was
// decoded ahead while the last one showed; "NoAhead" is the same tick when the slide must be decoded
// in it. `bench_edit_show --write-jpeg FILE` writes the slide picture, for the side-by-side comparison.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "StripFixtures.h"
#include "platform/gdi/BitmapImage.h"
#include "views/ImageEditView.h"
#include "views/SlideShowView.h"

namespace {

constexpr int kSlideWidth = 4000, kSlideHeight = 3000;

bool WriteSlide(const QString& path, unsigned seed) {
    const auto photo = viewtest::MakePhoto(kSlideWidth, kSlideHeight, seed);
    return photo && platform::WrapAsImage(*photo).save(path, "JPG", 90);
}

struct EditSetup {
    viewtest::FakeFrame frame;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CImageEditView> view;
};

std::map<std::tuple<int, int, int, int>, std::unique_ptr<EditSetup>> g_edits;

EditSetup& Edit(int width, int height, int viewWidth, int viewHeight) {
    auto& slot = g_edits[{width, height, viewWidth, viewHeight}];
    if (slot) return *slot;
    slot = std::make_unique<EditSetup>();
    EditSetup& s = *slot;
    s.frame.clientWidth = viewWidth;
    s.frame.clientHeight = viewHeight;
    s.album.SetFrame(&s.frame);
    s.album.m_zoomMode = COvViewDoc::kZoom100;
    viewtest::AddPicture(s.album, viewtest::Shape::Decoded, width, height, 3);
    s.view = std::make_unique<CImageEditView>(&s.album, &s.host);
    s.view->resize(viewWidth, viewHeight);
    s.view->RenderNow();
    return s;
}

// One step of a drag over the middle of a picture at 100 %: the stylus moves, the view draws.
void BM_EditPanDragStep(benchmark::State& state) {
    EditSetup& s = Edit(int(state.range(0)), int(state.range(1)), int(state.range(2)), int(state.range(3)));
    s.album.SetPan(int(state.range(0)) / 2, int(state.range(1)) / 2);
    const QPoint centre(int(state.range(2)) / 2, int(state.range(3)) / 2);
    s.view->OnStylusDown(centre);
    int step = 0;
    for (auto _ : state) {
        s.view->OnStylusMove(centre + QPoint((step++ & 1) ? 0 : -7, 0));
        s.view->RenderNow();
        benchmark::DoNotOptimize(s.view->BackBuffer()->Bits());
    }
    s.view->OnStylusUp(centre);
    state.SetLabel(std::to_string(state.range(2)) + "x" + std::to_string(state.range(3)) + " view");
}
BENCHMARK(BM_EditPanDragStep)
    ->Args({4000, 3000, 240, 268})
    ->Args({1000, 750, 240, 268})
    ->Args({4000, 3000, 1280, 800})
    ->Args({1600, 1200, 1280, 800})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// An album of 4000 x 3000 JPEG files shown on a 1920 x 1080 screen without a decode limit.
struct ShowSetup {
    QTemporaryDir dir;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CSlideShowView> view;
    bool ready = false;

    ShowSetup() {
        if (!dir.isValid()) return;
        for (unsigned i = 0; i < 2; ++i)
            if (!WriteSlide(dir.filePath(QStringLiteral("slide%1.jpg").arg(i)), i + 1)) return;
        // Device paths are host paths below the default root "/".
        const QString folder =
            QDir::toNativeSeparators(dir.path()).replace(QLatin1Char('/'), QLatin1Char('\\'));
        for (int i = 0; i < 10000; ++i)
            album.m_pictures.push_back(Image::CreateForFile(QStringLiteral("slide%1.jpg").arg(i % 2), folder,
                                                            QStringLiteral("jpg")));
        ready = true;
    }
    void Restart() {
        SlideShowOptions options;
        options.delayMs = 5000;
        options.maxWidth = options.maxHeight = 65535;
        view = std::make_unique<CSlideShowView>(album, options, &host);
        view->resize(1920, 1080);
        view->Begin();
    }
};

std::unique_ptr<ShowSetup> g_show;

void BM_SlideShowTick(benchmark::State& state, bool ahead) {
    if (!g_show) g_show = std::make_unique<ShowSetup>();
    ShowSetup& s = *g_show;
    if (!s.ready) {
        state.SkipWithError("cannot write the slides");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!s.view || s.view->IsClosed() || s.view->Slide() + 2 >= int(s.album.m_pictures.size()))
            s.Restart();
        if (ahead) s.view->DecodeAhead();  // idle time, while the last slide shows
        state.ResumeTiming();
        s.view->OnTimer(CSlideShowView::kSlideTimer);
        s.view->RenderNow();
        benchmark::DoNotOptimize(s.view->BackBuffer()->Bits());
    }
    state.SetLabel("4000x3000 JPEG on 1920x1080");
}
BENCHMARK_CAPTURE(BM_SlideShowTick, Ahead, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SlideShowTick, NoAhead, false)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--write-jpeg") == 0) {
        if (WriteSlide(QString::fromLocal8Bit(argv[2]), 1)) return 0;
        std::fprintf(stderr, "bench_edit_show: cannot write %s\n", argv[2]);
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_edits.clear();
    g_show.reset();
    return 0;
}
