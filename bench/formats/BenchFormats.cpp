// The newer formats and colour management against their floors, on pictures with detail everywhere
// made at start in a scratch folder that is removed at exit:
//   HEIC and JPEG XL decodes of 4000 × 3000 (compare.sh sets them beside heif-convert and djxl);
//   a 4000 × 3000 JPEG tagged with a wide-gamut profile decoded and shown fitted to 1920 × 1080 in the
//   screen's colours, against the same with colour management off (target <= 1.2x);
//   a RAW file's thumbnail from its embedded JPEGs (a 160 × 120 one beside the 6000 × 4000 preview;
//   target <= 5 ms);
//   thumbnails of 100 distinct 1200 × 900 HEIC photos on all cores against the per-core floor (one
//   photo's thumbnail on one thread times the photos over the cores; target <= 1.3x).
// `bench_formats --make-files DIR` writes the files for compare.sh and exits.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "CameraFileFixture.h"
#include "FormatFixture.h"
#include "JpegFixture.h"
#include "ScratchBench.h"
#include "core/Image.h"
#include "core/codec/ExtraFormats.h"
#include "core/colour/ColourProfiles.h"
#include "core/colour/ColourTransform.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/ScaledPictureCache.h"

namespace {

constexpr int kW = 4000, kH = 3000;
constexpr int kRawW = 6000, kRawH = 4000;
constexpr int kBatch = 100, kBatchW = 1200, kBatchH = 900;

std::string g_dir;

// Grain on every pixel over smooth shapes: no flat area for a codec to skip.
std::vector<uint8_t> Photo(int w, int h, uint32_t seed) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 27) - 16;
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            auto c = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            p[0] = c(128 + (x * 97 / w) - (y * 60 / h) + grain);
            p[1] = c(90 + ((x ^ y) & 63) + grain);
            p[2] = c(200 - (y * 150 / h) + ((x / 7) & 15) + grain);
        }
    return rgb;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool WriteHeic(const std::string& path, int w, int h, uint32_t seed) {
    const std::vector<uint8_t> rgb = Photo(w, h, seed);
    fixture::EncodeOptions options;
    options.quality = 80;
    const std::string bytes = fixture::EncodeHeif(rgb.data(), w, h, false, options);
    return !bytes.empty() && WriteFile(path, bytes);
}

bool WriteJxl(const std::string& path, int w, int h) {
    const std::vector<uint8_t> rgb = Photo(w, h, 7);
    fixture::EncodeOptions options;
    options.lossless = false;
    const std::string bytes = fixture::EncodeJxl(rgb.data(), w, h, options);
    return !bytes.empty() && WriteFile(path, bytes);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// As cameras store it: a 160 x 120 JPEG thumbnail beside the full-size 6000 x 4000 preview.
bool WriteDng(const std::string& path) {
    auto jpegBytes = [](int w, int h, uint32_t seed) {
        const std::string jpeg = g_dir + "/part.jpg";
        const std::vector<uint8_t> rgb = Photo(w, h, seed);
        fixture::WriteJpegFile(jpeg, w, h, rgb.data(), size_t(w) * 3, fixture::PixelOrder::Rgb);
        std::string bytes = ReadAll(jpeg);
        std::filesystem::remove(jpeg);
        return bytes;
    };
    return fixture::WriteCameraDng(path, jpegBytes(160, 120, 8), 160, 120, jpegBytes(kRawW, kRawH, 9), kRawW, kRawH,
                                   1, 600, 400);
}

QByteArray WideProfile() {
    return colour::ProfileFromCodedColours(0, 4, {0.64f, 0.33f, 0.21f, 0.71f, 0.15f, 0.06f, 0.3127f, 0.329f});
}

bool WriteTaggedJpeg(const std::string& path) {
    const std::vector<uint8_t> rgb = Photo(kW, kH, 11);
    std::unique_ptr<Image> image = Image::CreateImageForType("jpg");
    QString device;
    if (!platform::fs::ToDevicePath(path, device)) return false;
    image->SetLocation(platform::fs::NameOf(device), platform::fs::FolderOf(device));
    image->SetType("jpg");
    auto bitmap = platform::Bitmap::Create(kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int c = 0; c < 3; ++c) bitmap->Row(y)[x * 3 + c] = rgb[(size_t(y) * kW + x) * 3 + 2 - c];
    image->m_pixels->SetPicture(std::move(bitmap));
    image->m_pixels->metadata.icc = WideProfile();
    image->m_exists = image->m_loaded = true;
    return image->SavePicture();
}

bool MakeFiles(const std::string& dir) {
    g_dir = dir;
    std::filesystem::create_directories(dir);
    // Small ones of each kind let the comparison take the tools' start-up out of their times.
    bool ok = WriteHeic(dir + "/photo.heic", kW, kH, 5) && WriteJxl(dir + "/photo.jxl", kW, kH) &&
              WriteHeic(dir + "/tiny.heic", 16, 16, 1) && WriteJxl(dir + "/tiny.jxl", 16, 16) &&
              WriteTaggedJpeg(dir + "/tagged.jpg") && WriteDng(dir + "/camera.dng");
    for (int i = 0; ok && i < kBatch; ++i)
        ok = WriteHeic(dir + "/batch-" + std::to_string(i) + ".heic", kBatchW, kBatchH, uint32_t(100 + i));
    return ok;
}

std::unique_ptr<Image> Record(const std::string& path) {
    QString device;
    platform::fs::ToDevicePath(path, device);
    const QString name = platform::fs::NameOf(device);
    return Image::CreateForFile(name, platform::fs::FolderOf(device), name.section('.', -1));
}

void BM_DecodeHeic(benchmark::State& state) {
    for (auto _ : state) {
        extraformats::Decoded out;
        if (!extraformats::DecodeFile(g_dir + "/photo.heic", extraformats::Kind::Heif, {}, out))
            state.SkipWithError("decode failed");
    }
}
BENCHMARK(BM_DecodeHeic)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodeJxl(benchmark::State& state) {
    for (auto _ : state) {
        extraformats::Decoded out;
        if (!extraformats::DecodeFile(g_dir + "/photo.jxl", extraformats::Kind::Jxl, {}, out))
            state.SkipWithError("decode failed");
    }
}
BENCHMARK(BM_DecodeJxl)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the viewer does to show a tagged photo fitted to a 1920 x 1080 screen: the decode, then the
// filtered copy at that size; arg 1 also turns the copy into the screen's colours (colour management
// on), arg 0 leaves it (off). Target: on <= 1.2 x off.
void BM_TaggedJpegShown(benchmark::State& state) {
    const bool managed = state.range(0) == 1;
    colour::SetEnabled(managed);
    for (auto _ : state) {
        auto image = Record(g_dir + "/tagged.jpg");
        if (!image->LoadPicture(65535, 65535)) state.SkipWithError("decode failed");
        const PixelBuffer& px = *image->m_pixels;
        platform::ScaledPictureCache cache;
        std::shared_ptr<const colour::Transform> transform = colour::ToDisplay(px.metadata.icc);
        platform::ColourStep step;
        if (transform) step = {transform->Id(), [transform](platform::Bitmap& b) { transform->Apply(b); }};
        const float fit = std::min(1920.0f / float(px.width), 1080.0f / float(px.height));
        if (!cache.Scaled(*px.bitmap, fit, &step)) state.SkipWithError("no copy");
    }
    colour::SetEnabled(true);
}
BENCHMARK(BM_TaggedJpegShown)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawThumbnail(benchmark::State& state) {
    for (auto _ : state) {
        auto image = Record(g_dir + "/camera.dng");
        if (!image->LoadThumbnail()) state.SkipWithError("no thumbnail");
    }
}
BENCHMARK(BM_RawThumbnail)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 1: one photo's thumbnail on one thread, the per-core cost; arg 0: the 100 photos on all cores.
// The floor is that cost times the photos over the cores (perfect balance); "ratio" is the batch's
// time over it (target <= 1.3).
double g_oneThumbnailMs = 0;

void BM_HeicThumbnails(benchmark::State& state) {
    const bool single = state.range(0) == 1;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i; (i = next++) < (single ? 1 : kBatch);) {
                auto image = Record(g_dir + "/batch-" + std::to_string(i) + ".heic");
                image->LoadThumbnail();
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < (single ? 1 : cores); ++t) pool.emplace_back(work);
        for (auto& t : pool) t.join();
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = totalMs / double(state.iterations());
    if (single) g_oneThumbnailMs = ms;
    state.counters["cores"] = cores;
    state.counters["photos"] = single ? 1 : kBatch;
    if (!single && g_oneThumbnailMs > 0) state.counters["ratio"] = ms / (g_oneThumbnailMs * kBatch / cores);
}
BENCHMARK(BM_HeicThumbnails)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    platform::fs::Configure(platform::fs::DeviceConfig{});
    colour::SetEnabled(true);
    return RunWithScratchFiles(argc, argv, "orvanel-bench-formats", MakeFiles);
}
