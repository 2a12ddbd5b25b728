// Costs of the film strip: a whole buffered repaint and one animation tick, for albums of 100 and
// 10 000 pictures, so that a repaint is seen to cost the cells it shows and not the album's length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <map>
#include <memory>
#include <tuple>

#include "QtBench.h"
#include "StripFixtures.h"
#include "views/FilmStripView.h"
#include "views/MiniStripView.h"

namespace {

struct Setup {
    viewtest::FakeFrame frame;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CStripView> view;
};

// One album and view per shape, kept across benchmarks: making 10 000 thumbnails is not what is measured.
// The views are widgets and must go before the application does.
std::map<std::tuple<bool, int, int, int>, std::unique_ptr<Setup>> g_setups;

Setup& Get(bool mini, int width, int height, int pictures) {
    auto& slot = g_setups[{mini, width, height, pictures}];
    if (slot) return *slot;
    slot = std::make_unique<Setup>();
    Setup& s = *slot;
    s.frame.clientWidth = width;
    s.frame.clientHeight = height;
    s.album.SetFrame(&s.frame);
    s.host.showInfo = true;
    for (int i = 0; i < pictures; ++i) {
        viewtest::AddPicture(s.album, viewtest::Shape::Thumbnail, 16, 12, unsigned(i), i % 3 ? 50 : 37,
                             i % 3 ? 37 : 50);
    }
    // The current picture in the middle of the album, decoded at a camera-like size.
    const int current = pictures / 2;
    s.album.m_pictures[size_t(current)]->m_pixels->SetPicture(viewtest::MakePhoto(1600, 1200, 7));
    s.album.m_pictures[size_t(current)]->m_loaded = true;
    if (mini)
        s.view = std::make_unique<CMiniStripView>(&s.album, &s.host);
    else
        s.view = std::make_unique<CFilmStripView>(&s.album, &s.host);
    s.view->resize(width, height);
    s.view->show();
    QCoreApplication::processEvents();  // exposed, so that showing the buffer really paints
    s.album.m_current = current;
    s.album.m_zoomMode = COvViewDoc::kZoomFitScreen;
    s.album.UpdateZoom();
    s.view->RenderNow();
    return s;
}

void BM_Repaint(benchmark::State& state, bool mini) {
    Setup& s = Get(mini, int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        s.view->RenderNow();
        benchmark::DoNotOptimize(s.view->BackBuffer()->Bits());
    }
    state.SetLabel(std::to_string(state.range(2)) + " pictures");
}

void BM_AnimationTick(benchmark::State& state) {
    Setup& s = Get(false, int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        // One pixel a tick towards the far end: the animation outlasts any number of iterations.
        if (!s.view->IsScrolling()) {
            state.PauseTiming();
            s.view->ScrollToPicture(s.album.m_current == 0 ? s.album.GetPictureCount() - 1 : 0, 1);
            state.ResumeTiming();
        }
        s.view->OnTimer(CStripView::kAnimationTimer);
    }
    state.SetLabel(std::to_string(state.range(2)) + " pictures, shown");
}

// What a change of the album costs the next repaint once: the cell offsets rebuilt.
void BM_LayoutRebuild(benchmark::State& state) {
    Setup& s = Get(false, 240, 320, int(state.range(0)));
    for (auto _ : state) {
        s.view->OnUpdate(nullptr);
        benchmark::DoNotOptimize(s.view->CellOffset(s.album.GetPictureCount()));
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int pictures : {100, 10000}) {
        b->Args({240, 320, pictures});
        b->Args({1920, 1080, pictures});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Repaint, film, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Repaint, mini, true)->Apply(Sizes);
BENCHMARK(BM_AnimationTick)->Apply(Sizes);
BENCHMARK(BM_LayoutRebuild)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { g_setups.clear(); });
}
