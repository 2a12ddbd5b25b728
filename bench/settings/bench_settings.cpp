// What the settings store costs at start-up: reading the settings as start-up does, from a store of the
// usual size and from one of 400 000 keys (16 MiB), against reading the same bytes bare. Each start is
// made to read the file afresh (two copies, used in turn).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "settings/Settings.h"

namespace {

struct Stores {
    std::string folder;
    std::string normal[2], large[2];
    std::string writtenNormal, writtenLarge;  // changed by the write benchmarks, so apart
    Stores() {
        folder = (std::filesystem::temp_directory_path() / "orvanel-bench-settings-XXXXXX").string();
        if (!mkdtemp(folder.data())) std::abort();
        std::string usual =
            "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Belvaresco Digital\\Belvaresco View]\n";
        for (const char* name :
             {"Show Splash Screen", "Prebuffer Images", "Show On-Screen Info", "Show Toolbar", "Rescale Type",
              "Slide Show Auto Rotate", "Slide Show Pan Scan", "Slide Show Delay", "JPEG Quality",
              "LZW Compression", "Window Width"})
            usual += std::string("\"") + name + "\"=dword:00000001\n";
        usual +=
            "\"OpenAlbumParam\"=\"\\\"\\\\home\\\\ann\\\\Trip.alb\\\"\"\n\n[HKEY_CLASSES_ROOT\\.alb]\n@="
            "\"ovalbum\"\n";
        usual += "\n[HKEY_CLASSES_ROOT\\ovalbum]\n@=\"Picture Album\"\n";
        std::string big = usual;
        for (int i = 0; i < 400000; ++i)
            big += "\n[HKEY_CLASSES_ROOT\\k" + std::to_string(i) + "]\n@=\"" + std::string(5, 'v') + "\"\n";
        for (int copy = 0; copy < 2; ++copy) {
            normal[copy] = Write("normal" + std::to_string(copy) + ".reg", usual);
            large[copy] = Write("large" + std::to_string(copy) + ".reg", big);
        }
        writtenNormal = Write("written-normal.reg", usual);
        writtenLarge = Write("written-large.reg", big);
    }
    ~Stores() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

Stores& TheStores() {
    static Stores stores;
    return stores;
}

// Reading the settings as start-up does: the first-run test and every value.
void StartWith(benchmark::State& state, const std::string (&paths)[2]) {
    int turn = 0;
    for (auto _ : state) {
        ::setenv("ORVANEL_REGISTRY", paths[turn ^= 1].c_str(), 1);
        Settings settings;
        benchmark::DoNotOptimize(settings.IsFirstRun());
        settings.LoadSettings();
        benchmark::DoNotOptimize(settings.rescaleType);
    }
    state.counters["bytes"] = double(std::filesystem::file_size(paths[0]));
}

void BM_StartWithUsualStore(benchmark::State& state) {
    StartWith(state, TheStores().normal);
}
BENCHMARK(BM_StartWithUsualStore)->Unit(benchmark::kMicrosecond);

void BM_StartWithLargeStore(benchmark::State& state) {
    StartWith(state, TheStores().large);
}
BENCHMARK(BM_StartWithLargeStore)->Unit(benchmark::kMillisecond);

// The floor: the large store's bytes read into memory, nothing more.
void BM_ReadLargeStoreBytesOnly(benchmark::State& state) {
    const std::string& path = TheStores().large[0];
    std::vector<char> buffer(size_t(1) << 16);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::string bytes;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;)
            bytes.append(buffer.data(), size_t(n));
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_ReadLargeStoreBytesOnly)->Unit(benchmark::kMillisecond);

// A value looked up again in the large store, which is not read again: the index, not a walk.
void BM_LookupInLargeStore(benchmark::State& state) {
    ::setenv("ORVANEL_REGISTRY", TheStores().large[0].c_str(), 1);
    platform::registry::Key key;
    key.Open(platform::registry::Root::HKEY_CLASSES_ROOT, QStringLiteral("k399999"));
    QString value;
    for (auto _ : state) benchmark::DoNotOptimize(key.QueryString(QString(), value));
}
BENCHMARK(BM_LookupInLargeStore)->Unit(benchmark::kMicrosecond);

// One value changed and written through, to a value the store does not hold yet (the stores hold 1):
// the whole store is formatted and replaced each time.
void WriteTo(benchmark::State& state, const std::string& path) {
    ::setenv("ORVANEL_REGISTRY", path.c_str(), 1);
    platform::registry::Key key;
    key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath);
    uint32_t n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(key.SetNumber(QStringLiteral("Rescale Type"), 2 + (++n & 1)));
}

void BM_WriteToUsualStore(benchmark::State& state) {
    WriteTo(state, TheStores().writtenNormal);
}
BENCHMARK(BM_WriteToUsualStore)->Unit(benchmark::kMicrosecond);

void BM_WriteToLargeStore(benchmark::State& state) {
    WriteTo(state, TheStores().writtenLarge);
}
BENCHMARK(BM_WriteToLargeStore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
