// Thumbnails of a folder of distinct 12-megapixel photos: the worker pool cold (every thumbnail
// decoded and written to a fresh cache folder, the writes counted), the same folder a second time
// (every thumbnail from that cache), the desktop's shared cache the same way, and the floor: every
// photo decoded once at 1/8 with libjpeg alone, the photos shared among as many threads as the pool
// has. compare.sh turns them into ratios.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "JpegFixture.h"
#include "album/OvViewDoc.h"
#include "album/ThumbnailBudget.h"
#include "album/ThumbnailPool.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

int Photos() {
    const char* n = std::getenv("ORVANEL_BENCH_PHOTOS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 1000;
}

// Runs work(i) for i in [0, count) on `threads` threads, each taking the next index.
template <typename Work>
void Shared(int count, int threads, const Work& work) {
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i; (i = next++) < count;) work(i);
        });
    for (std::thread& thread : pool) thread.join();
}

struct Folder {
    std::string root;
    std::vector<std::string> photos;
    Folder() {
        root = (std::filesystem::temp_directory_path() / "orvanel-bench-thumbs-XXXXXX").string();
        if (!mkdtemp(root.data())) std::abort();
        std::filesystem::create_directories(root + "/Photos");
        // Each photo its own: grain from its own seed over gradients shifted by its number, so no
        // decode or cache can lean on another photo's work.
        for (int i = 0; i < Photos(); ++i) photos.push_back(root + "/Photos/p" + std::to_string(i) + ".jpg");
        std::atomic<bool> failed{false};
        Shared(Photos(), QThread::idealThreadCount(), [&](int i) {
            std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
            uint32_t noise = 1 + uint32_t(i) * 2654435761u;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    noise = noise * 1664525u + 1013904223u;
                    uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
                    p[0] = uint8_t((x + i * 37) * 255 / kWidth + (noise >> 27));
                    p[1] = uint8_t((y + i * 53) * 255 / kHeight + ((noise >> 21) & 31));
                    p[2] = uint8_t((((x + i) / 97 + y / 89) & 1) * 120 + ((noise >> 15) & 31));
                }
            if (!fixture::WriteJpegFile(photos[size_t(i)], kWidth, kHeight, rgb.data(), size_t(kWidth) * 3,
                                        fixture::PixelOrder::Rgb))
                failed = true;
        });
        if (failed) std::abort();
        platform::fs::DeviceConfig config;
        config.deviceRoot = root;
        config.storageCardsGiven = true;
        platform::fs::Configure(config);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// Processor time of the whole process so far, every thread's, in milliseconds: beside the wall time,
// a figure the other programs on a shared machine hardly move.
double ProcessCpuMs() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

void RunPool(ThumbnailPool& pool, COvViewDoc& album) {
    for (;;) {
        pool.Install(album);
        if (!pool.Feed(album) && !pool.Busy()) return;
        QThread::usleep(200);
    }
}

size_t FilesIn(const std::string& folder) {
    size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) ++n;
    return n;
}

void Visit(const std::string& cache, int box = 50, const std::string& shared = std::string()) {
    COvViewDoc album;
    album.AddFolder(QStringLiteral("\\Photos"), false);
    album.SetThumbnailBox(box);
    ThumbnailPool pool(
        ThumbnailSource(ThumbnailCache(cache, ThumbnailCache::kDefaultCap), SharedThumbnailCache(shared)), nullptr);
    RunPool(pool, album);
}

// Cold: each run into a cache folder of its own, emptied out of the timing; the files it holds
// afterwards are the cache writes.
void BM_PoolCold(benchmark::State& state) {
    Folder& f = TheFolder();
    const std::string cache = f.root + "/cold-cache";
    size_t writes = 0;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(cache);
        state.ResumeTiming();
        const double before = ProcessCpuMs();
        Visit(cache, int(state.range(0)));
        cpu += ProcessCpuMs() - before;
        state.PauseTiming();
        writes = FilesIn(cache);
        state.ResumeTiming();
    }
    state.counters["photos"] = Photos();
    state.counters["cache_writes"] = double(writes);
    state.counters["threads"] = QThread::idealThreadCount();
    state.counters["cpu_ms"] = cpu / double(state.iterations());
}
// The device's 50-pixel box, and the desktop's Huge cells (still the 1/8 decode of these photos,
// with a cache entry of 256 pixels to encode).
BENCHMARK(BM_PoolCold)->Arg(50)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PoolFromCache(benchmark::State& state) {
    const std::string cache = TheFolder().root + "/warm-cache";
    Visit(cache);  // one visit before the timed ones
    for (auto _ : state) Visit(cache);
    state.counters["photos"] = Photos();
}
BENCHMARK(BM_PoolFromCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// The desktop's Medium cells from the shared cache's "normal" folder, filled by one visit first: each
// photo's 128-pixel entry read, checked and decoded, and its camera data read, as a hit costs.
void BM_PoolFromSharedCache(benchmark::State& state) {
    const std::string shared = TheFolder().root + "/shared-cache";
    const int box = int(state.range(0));
    Visit(std::string(), box, shared);
    const uint64_t decodedBefore = ThumbnailSource::Totals().decoded;
    for (auto _ : state) Visit(std::string(), box, shared);
    state.counters["photos"] = Photos();
    state.counters["decodes"] = double(ThumbnailSource::Totals().decoded - decodedBefore);
}
BENCHMARK(BM_PoolFromSharedCache)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One shared-cache hit on one thread, what a worker does for it: the record of a photo made from its
// 128-pixel entry. Processor time, so a busy machine hardly moves it.
void BM_SharedCacheHit(benchmark::State& state) {
    const std::string shared = TheFolder().root + "/shared-cache";
    Visit(std::string(), 128, shared);
    const ThumbnailSource source(ThumbnailCache(std::string(), 0), SharedThumbnailCache(shared));
    int i = 0;
    for (auto _ : state) {
        auto record = Image::CreateForFile(QStringLiteral("p%1.jpg").arg(i), QStringLiteral("\\Photos"),
                                           QStringLiteral("jpg"));
        source.Make(*record, 128);
        if (!record->m_thumbnailLoaded) state.SkipWithError("not from the cache");
        i = (i + 1) % Photos();
    }
}
BENCHMARK(BM_SharedCacheHit)->Unit(benchmark::kMicrosecond)->Iterations(500);

// A screen of Huge cells whose thumbnails were let go (the album larger than their memory), shown
// again: each taken back from its 256-pixel shared-cache entry on the user-interface thread before
// the screen is drawn, what a jump back to cells seen before costs. `taken` counts the cells back.
void BM_TakeBackScreen(benchmark::State& state) {
    const std::string shared = TheFolder().root + "/shared-cache";
    constexpr int kBox = 256, kScreen = 24;
    Visit(std::string(), kBox, shared);
    COvViewDoc album;
    album.AddFolder(QStringLiteral("\\Photos"), false);
    album.SetThumbnailBox(kBox);
    album.GetThumbnailBudget().SetBytes(3 * kScreen * ThumbnailBudget::BytesFor(kBox));
    ThumbnailPool pool(ThumbnailSource(ThumbnailCache(std::string(), 0), SharedThumbnailCache(shared)), nullptr);
    album.SetThumbnailPool(&pool);
    album.SetShownPictures(0, kScreen);
    RunPool(pool, album);
    const int far = album.GetPictureCount() - kScreen;
    if (far < 4 * kScreen) state.SkipWithError("too few photos for the window to move away");
    int taken = 0;
    for (auto _ : state) {
        state.PauseTiming();
        album.SetShownPictures(far, kScreen);  // never made there: nothing to take back
        state.ResumeTiming();
        album.SetShownPictures(0, kScreen);
        state.PauseTiming();
        for (int i = 0; i < kScreen; ++i) taken += album.GetPictures()[size_t(i)]->m_thumbnailLoaded ? 1 : 0;
        state.ResumeTiming();
    }
    album.SetThumbnailPool(nullptr);
    state.counters["cells"] = kScreen;
    state.counters["taken"] = double(taken) / double(state.iterations());
}
BENCHMARK(BM_TakeBackScreen)->Unit(benchmark::kMillisecond)->Iterations(20);

size_t ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

// What the workers leave the process holding once every thumbnail is made: the memory their decodes
// and encodes freed that the allocator still keeps resident, for a next job that may not come, measured
// as what an explicit malloc_trim then gives back. The 512-pixel box (the desktop's Huge cells at a
// pixel ratio of 2) takes the 1/4 decode.
void BM_PoolMemory(benchmark::State& state) {
    Folder& f = TheFolder();
    const std::string cache = f.root + "/memory-cache";
    double kept = 0, thumbnails = 0, resident = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(cache);
        state.ResumeTiming();
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\Photos"), false);
        album.SetThumbnailBox(int(state.range(0)));
        ThumbnailPool pool(ThumbnailCache(cache, ThumbnailCache::kDefaultCap), nullptr);
        RunPool(pool, album);
        state.PauseTiming();
        // As in the program, the pool stays; what it does once the work is done has a moment to run.
        QThread::msleep(300);
        size_t bytes = 0;
        for (const auto& picture : album.GetPictures())
            if (picture->m_pixels->thumbBitmap) bytes += picture->m_pixels->thumbBitmap->ByteSize();
        thumbnails = double(bytes);
        resident = double(ResidentBytes());
        malloc_trim(0);
        kept = resident - double(ResidentBytes());
        state.ResumeTiming();
    }
    state.counters["kept_free_mib"] = kept / 1048576.0;
    state.counters["resident_mib"] = resident / 1048576.0;
    state.counters["thumbnails_mib"] = thumbnails / 1048576.0;
}
BENCHMARK(BM_PoolMemory)->Arg(50)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The floor: every photo at 1/8 with libjpeg alone (IFAST, as the thumbnails decode), shared among
// as many threads as the pool runs; nothing kept, nothing written.
void BM_BareEighthDecodeAll(benchmark::State& state) {
    const Folder& f = TheFolder();
    std::atomic<bool> failed{false};
    const double before = ProcessCpuMs();
    for (auto _ : state)
        Shared(int(f.photos.size()), QThread::idealThreadCount(), [&](int i) {
            thread_local std::vector<uint8_t> out;  // one buffer a thread: only the decoding is timed
            if (!fixture::DecodeJpegBare(f.photos[size_t(i)], 8, true, out)) failed = true;
            benchmark::DoNotOptimize(out.data());
        });
    if (failed) state.SkipWithError("decode failed");
    state.counters["photos"] = double(f.photos.size());
    state.counters["cpu_ms"] = (ProcessCpuMs() - before) / double(state.iterations());
}
BENCHMARK(BM_BareEighthDecodeAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
