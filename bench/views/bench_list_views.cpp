// Costs of the thumbnails grid and the organizer for albums of 100 and 10 000 pictures: a whole
// repaint, a scroll step, a drag-select step and showing the view, to compare with the film strip's
// repaint (bench_views) and to see that they cost the rows they show and not the album's length.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <map>
#include <memory>
#include <tuple>

#include "QtBench.h"
#include "StripFixtures.h"
#include "platform/qt/DeviceScrollBar.h"
#include "views/AlbumListView.h"
#include "views/ThumbnailsView.h"

namespace {

struct Setup {
    viewtest::FakeFrame frame;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CThumbnailsView> grid;
    std::unique_ptr<CAlbumListView> organizer;
};

// One album and its two views per shape, kept across benchmarks; the views go before the application.
std::map<std::tuple<int, int, int>, std::unique_ptr<Setup>> g_setups;

Setup& Get(int width, int height, int pictures) {
    auto& slot = g_setups[{width, height, pictures}];
    if (slot) return *slot;
    slot = std::make_unique<Setup>();
    Setup& s = *slot;
    s.album.SetFrame(&s.frame);
    for (int i = 0; i < pictures; ++i) {
        Image& p = viewtest::AddPicture(s.album, viewtest::Shape::Thumbnail, 16, 12, unsigned(i), i % 3 ? 50 : 37,
                                        i % 3 ? 37 : 50);
        p.m_fileSize = 300000 + i;
        p.m_folder = QStringLiteral("\\My Documents\\Trip %1").arg(i / 100);
    }
    s.album.SetCurrent(pictures / 2, true);
    s.grid = std::make_unique<CThumbnailsView>(&s.album, &s.host);
    s.organizer = std::make_unique<CAlbumListView>(&s.album, &s.host);
    for (platform::ViewWidget* view : {static_cast<platform::ViewWidget*>(s.grid.get()),
                                       static_cast<platform::ViewWidget*>(s.organizer.get())}) {
        view->resize(width, height);
        view->show();
    }
    QCoreApplication::processEvents();
    s.grid->OnActivateView();
    s.grid->RenderNow();
    s.organizer->RenderNow();
    s.organizer->List().RenderNow();
    return s;
}

void BM_GridRepaint(benchmark::State& state) {
    Setup& s = Get(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        s.grid->Invalidate();
        s.grid->RenderNow();
        benchmark::DoNotOptimize(s.grid->BackBuffer()->Bits());
    }
    state.SetLabel(std::to_string(state.range(2)) + " pictures");
}

// One line step down and back: the pixels move and only the uncovered rows are drawn. Hidden, the
// view's own work; shown, also what the window system's side costs to put the moved window up.
void BM_GridScrollStep(benchmark::State& state, bool shown) {
    Setup& s = Get(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    if (!shown) s.grid->hide();
    bool down = true;
    for (auto _ : state) {
        s.grid->OnVScroll(down ? platform::ScrollCode::LineDown : platform::ScrollCode::LineUp, 0);
        s.grid->RenderNow();
        down = !down;
    }
    s.grid->show();
    state.SetLabel(std::to_string(state.range(2)) + " pictures");
}

// The list's rows and the panel under them.
void BM_ListRepaint(benchmark::State& state) {
    Setup& s = Get(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    for (auto _ : state) {
        s.organizer->List().Invalidate();
        s.organizer->List().RenderNow();
        s.organizer->Invalidate();
        s.organizer->RenderNow();
    }
    state.SetLabel(std::to_string(state.range(2)) + " pictures");
}

// A drag that moves between two rows: every step selects the range anew and repaints the changed rows.
void BM_DragSelectStep(benchmark::State& state) {
    Setup& s = Get(240, 268, int(state.range(0)));
    CAlbumListCtrl& list = s.organizer->List();
    const platform::Rect first = list.GetItemRect(list.GetTopIndex() + 1);
    const platform::Rect second = list.GetItemRect(list.GetTopIndex() + 4);
    list.OnStylusDown(QPoint(20, first.top + 2));
    bool far = true;
    for (auto _ : state) {
        list.OnStylusMove(QPoint(20, (far ? second : first).top + 2));
        list.RenderNow();
        far = !far;
    }
    list.OnStylusUp(QPoint(20, first.top + 2));
    state.SetLabel(std::to_string(state.range(0)) + " pictures");
}

// Showing a view as a mode switch does: shown, activated, drawn and put on the window (grab renders
// the window and its children through their paint events, as an exposed window would be).
void BM_ShowView(benchmark::State& state, bool organizer) {
    Setup& s = Get(int(state.range(0)), int(state.range(1)), int(state.range(2)));
    platform::ViewWidget* view = organizer ? static_cast<platform::ViewWidget*>(s.organizer.get())
                                           : static_cast<platform::ViewWidget*>(s.grid.get());
    for (auto _ : state) {
        view->hide();
        view->show();
        if (organizer) {
            s.organizer->OnUpdate(nullptr);
        } else {
            s.grid->OnActivateView();
            s.grid->Invalidate();
        }
        benchmark::DoNotOptimize(view->grab());
    }
    state.SetLabel(std::to_string(state.range(2)) + " pictures");
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int pictures : {100, 10000}) {
        b->Args({240, 320, pictures});
        b->Args({1920, 1080, pictures});
    }
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GridRepaint)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GridScrollStep, hidden, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_GridScrollStep, shown, true)->Apply(Sizes);
BENCHMARK(BM_ListRepaint)->Apply(Sizes);
BENCHMARK(BM_DragSelectStep)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ShowView, grid, false)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_ShowView, organizer, true)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv, [] { g_setups.clear(); });
}
