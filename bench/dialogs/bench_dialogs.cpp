// Opening the browse-folder tree: the device root at /usr (ORVANEL_BENCH_USR, default /usr), the same
// with every branch opened to a depth of three and with every branch opened, and a folder of 2000
// sibling folders (made once in a temporary folder).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QTreeWidget>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dialogs/FolderTree.h"
#include "platform/fs/DevicePaths.h"

namespace {

void UseRoot(const std::string& host) {
    platform::fs::DeviceConfig config;
    config.deviceRoot = host;
    config.storageCardsGiven = true;
    platform::fs::Configure(config);
}

std::string UsrRoot() {
    const char* env = std::getenv("ORVANEL_BENCH_USR");
    return env && *env ? env : "/usr";
}

void BM_FolderTreeOpen(benchmark::State& state) {
    UseRoot(UsrRoot());
    QTreeWidget widget;
    FolderTree tree(widget);
    for (auto _ : state) {
        tree.Fill();
        benchmark::DoNotOptimize(widget.topLevelItemCount());
    }
}
BENCHMARK(BM_FolderTreeOpen)->Unit(benchmark::kMillisecond);

// Opening every branch of the first three levels, as a user browsing widely would.
void BM_FolderTreeOpenThreeLevels(benchmark::State& state) {
    UseRoot(UsrRoot());
    QTreeWidget widget;
    FolderTree tree(widget);
    int items = 0;
    for (auto _ : state) {
        tree.Fill();
        for (int i = 0; i < widget.topLevelItemCount(); ++i) {
            QTreeWidgetItem* top = widget.topLevelItem(i);
            tree.Expand(top);
            for (int j = 0; j < top->childCount(); ++j) tree.Expand(top->child(j));
        }
        items = 0;
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) ++items;
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_FolderTreeOpenThreeLevels)->Unit(benchmark::kMillisecond);

// Every branch opened, which is what building the whole tree up front would cost.
void BM_FolderTreeWhole(benchmark::State& state) {
    UseRoot(UsrRoot());
    QTreeWidget widget;
    FolderTree tree(widget);
    int items = 0;
    for (auto _ : state) {
        tree.Fill();
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) tree.Expand(*it);
        items = 0;
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) ++items;
    }
    state.counters["items"] = items;
}
BENCHMARK(BM_FolderTreeWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

// This run's own folder of 2000 siblings, removed when the benchmarks end.
const std::filesystem::path& SiblingsFolder() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("orvanel-bench-siblings." + std::to_string(::getpid()));
    return dir;
}

void BM_FolderTree2000Siblings(benchmark::State& state) {
    namespace stdfs = std::filesystem;
    static const std::string root = [] {
        const stdfs::path dir = SiblingsFolder();
        for (int i = 0; i < 2000; ++i) stdfs::create_directories(dir / "many" / ("f" + std::to_string(10000 + i)));
        return dir.string();
    }();
    UseRoot(root);
    QTreeWidget widget;
    FolderTree tree(widget);
    for (auto _ : state) {
        tree.Fill();
        benchmark::DoNotOptimize(widget.topLevelItem(0)->childCount());
    }
}
BENCHMARK(BM_FolderTree2000Siblings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(SiblingsFolder(), ignored);
    return 0;
}
