// Thumbnails of a folder of 12-megapixel photos: the worker pool cold (every thumbnail decoded), the
// same folder a second time (from the thumbnail cache), and one bare 1/8 libjpeg decode of the photo
// for the floor. compare.sh turns them into ratios. The photos are hard links of one file, as a folder
// of equal photos would be; each is its own file to the album and the cache.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "JpegFixture.h"
#include "album/OvViewDoc.h"
#include "album/ThumbnailPool.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

int Photos() {
    const char* n = std::getenv("ORVANEL_BENCH_PHOTOS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

struct Folder {
    std::string root, photo;
    Folder() {
        root = (std::filesystem::temp_directory_path() / "orvanel-bench-thumbs-XXXXXX").string();
        if (!mkdtemp(root.data())) std::abort();
        std::filesystem::create_directories(root + "/Photos");
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        uint32_t noise = 1;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                noise = noise * 1664525u + 1013904223u;
                uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
                p[0] = uint8_t(x * 255 / kWidth + (noise >> 28));
                p[1] = uint8_t(y * 255 / kHeight + (noise >> 29));
                p[2] = uint8_t(((x / 97 + y / 89) & 1) * 120 + (noise >> 27));
            }
        photo = root + "/Photos/p0.jpg";
        if (!fixture::WriteJpegFile(photo, kWidth, kHeight, rgb.data(), size_t(kWidth) * 3, fixture::PixelOrder::Rgb))
            std::abort();
        for (int i = 1; i < Photos(); ++i)
            std::filesystem::create_hard_link(photo, root + "/Photos/p" + std::to_string(i) + ".jpg");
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

void RunPool(ThumbnailPool& pool, COvViewDoc& album) {
    for (;;) {
        pool.Install(album);
        if (!pool.Feed(album) && !pool.Busy()) return;
        QThread::usleep(200);
    }
}

void Thumbnails(benchmark::State& state, bool cached) {
    Folder& f = TheFolder();
    const std::string cache = f.root + "/cache";
    if (cached) {  // one visit before the timed ones
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\Photos"), false);
        ThumbnailPool pool(ThumbnailCache(cache, ThumbnailCache::kDefaultCap), nullptr);
        RunPool(pool, album);
    }
    for (auto _ : state) {
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\Photos"), false);
        ThumbnailPool pool(ThumbnailCache(cached ? cache : std::string(), ThumbnailCache::kDefaultCap), nullptr);
        RunPool(pool, album);
        if (!album.GetPictures().back()->m_thumbnailLoaded) state.SkipWithError("no thumbnail");
    }
    state.counters["photos"] = Photos();
    state.counters["threads"] = QThread::idealThreadCount();
}

void BM_PoolCold(benchmark::State& state) {
    Thumbnails(state, false);
}
BENCHMARK(BM_PoolCold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PoolFromCache(benchmark::State& state) {
    Thumbnails(state, true);
}
BENCHMARK(BM_PoolFromCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// One photo at 1/8 with libjpeg alone, on one thread: what a thumbnail cannot cost less than.
void BM_BareEighthDecode(benchmark::State& state) {
    const std::string& path = TheFolder().photo;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!fixture::DecodeJpegBare(path, 8, true, out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_BareEighthDecode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
