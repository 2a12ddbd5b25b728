// Decode speed of the picture records against the bare library limits, on a 4000 × 3000 JPEG and a
// 3000 × 2000 LZW TIFF made at start. `bench_codecs --make-files DIR` only writes the two files
// (for the side-by-side comparison with other tools) and exits.
#include <benchmark/benchmark.h>
#include <sys/mman.h>
#ifdef ORVANEL_BENCH_VIPS
#include "VipsInProcess.h"
#endif
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JpegFixture.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

namespace {

// Measures picture decoding on two generated files, whose paths main stores in globals before any
// benchmark runs. The JPEG and TIFF records are loaded through Image, while neighbouring
// benchmarks do comparable work with libjpeg or libtiff directly, down to plain strip decoding and
// a memory copy. The content comes from a fixed formula, so each run decodes the same pixels.
// Comparing a record with its bare counterpart shows what the record adds to the library's own
// cost.
constexpr int kJpegWidth = 4000, kJpegHeight = 3000;
constexpr int kTiffWidth = 3000, kTiffHeight = 2000;
// The 2000 rows make 125 full strips of 3000 × 3 × 16 = 144 000 decoded bytes.
constexpr uint32_t kTiffRowsPerStrip = 16;

std::string g_jpegPath, g_tiffPath;

// Deterministic photo-like content: smooth shapes, edges and fine grain, so that neither codec
// sees flat colour.
std::vector<uint8_t> MakePhoto(int w, int h) {
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The top four bits give 0 to 15, so the grain runs from -8 to 7. High bits are used
            // because the low bits of such a generator repeat after short periods. One draw serves
            // all three channels, making the grain grey.
            const int grain = int(seed >> 28) - 8;
            const float fx = float(x) / float(w), fy = float(y) / float(h);
            const float sky = 180 - 120 * fy;
            const float hills = 60 * std::sin(fx * 9.0f + std::sin(fy * 5.0f) * 2.0f);
            // The test is made in fractions of the picture, so the disc is an ellipse: at 4000 ×
            // 3000 it is centred on (2400, 1050) with radii of 400 and 300 pixels.
            const float disc = (fx - 0.6f) * (fx - 0.6f) + (fy - 0.35f) * (fy - 0.35f) < 0.01f ? 70.0f : 0.0f;
            // Cells of 37 × 53 pixels alternate in the lowest 30 percent, giving hard edges that
            // do not line up with 8 × 8 blocks.
            const float stripes = (int(x / 37 + y / 53) & 1) && fy > 0.7f ? 40.0f : 0.0f;
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            // Sums do leave the byte range: at the disc's centre red is about 138 + 53 + 70 = 261
            // before grain. Converting such a float to uint8_t directly would be undefined.
            auto clamp = [](float v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
            p[0] = clamp(sky + hills + disc + grain);
            p[1] = clamp(sky * 0.8f + hills * 0.6f + stripes + grain);
            p[2] = clamp(120 + hills * 0.3f - disc + stripes + grain);
        }
    }
    return rgb;
}

bool WriteJpeg(const std::string& path) {
    const std::vector<uint8_t> rgb = MakePhoto(kJpegWidth, kJpegHeight);
    return fixture::WriteJpegFile(path, kJpegWidth, kJpegHeight, rgb.data(), size_t(kJpegWidth) * 3,
                                  fixture::PixelOrder::Rgb);
}

bool WriteTiff(const std::string& path) {
    const std::vector<uint8_t> rgb = MakePhoto(kTiffWidth, kTiffHeight);
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif) return false;
    // TIFFSetField is variadic, so the compiler does not convert arguments; the casts supply the
    // type libtiff reads. The layout tags must all be set before the first scanline is written.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(kTiffWidth));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(kTiffHeight));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kTiffRowsPerStrip);
    bool ok = true;
    // Rows go in ascending order, as a compressed strip has to be written in sequence. After a
    // failed row the rest are skipped, but the file is still closed.
    for (int y = 0; y < kTiffHeight; ++y)
        ok = ok &&
             TIFFWriteScanline(tif, const_cast<uint8_t*>(&rgb[size_t(y) * kTiffWidth * 3]), uint32_t(y)) >= 0;
    TIFFClose(tif);
    return ok;
}

// Builds a picture record for a host file without an album. The path must map into the device
// tree, and the text after the last dot picks the Image class, so photo-4000x3000.jpg gives "jpg".
std::unique_ptr<Image> Record(const std::string& host) {
    QString device;
    if (!platform::fs::ToDevicePath(host, device)) std::abort();
    const QString name = platform::fs::NameOf(device);
    auto image = Image::CreateImageForType(name.section('.', -1));
    image->SetLocation(name, platform::fs::FolderOf(device));
    image->SetType(name.section('.', -1));
    // Set by hand, as main has already written the file.
    image->m_exists = true;
    return image;
}

void BM_JpegThumbnail(benchmark::State& state) {
    // Made outside the loop, so mapping the path and creating the record are not timed.
    auto image = Record(g_jpegPath);
    for (auto _ : state) {
        if (!image->LoadThumbnail()) state.SkipWithError("decode failed");
    }
}
BENCHMARK(BM_JpegThumbnail)->Unit(benchmark::kMillisecond);

void BM_JpegPicture(benchmark::State& state) {
    auto image = Record(g_jpegPath);
    for (auto _ : state) {
        if (!image->LoadPicture(int(state.range(0)), int(state.range(1))))
            state.SkipWithError("decode failed");
    }
}
BENCHMARK(BM_JpegPicture)->Args({800, 600})->Args({1024, 768})->Unit(benchmark::kMillisecond);

// libjpeg alone with the same settings and scale, into a plain buffer: the floor for the above.
void BM_LibjpegAlone(benchmark::State& state) {
    const unsigned denom = unsigned(state.range(0));
    const bool fast = state.range(1) != 0;
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!fixture::DecodeJpegBare(g_jpegPath, denom, fast, out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LibjpegAlone)->Args({8, 1})->Args({8, 0})->Args({4, 0})->Unit(benchmark::kMillisecond);

void BM_TiffThumbnail(benchmark::State& state) {
    auto image = Record(g_tiffPath);
    for (auto _ : state) {
        if (!image->LoadThumbnail()) state.SkipWithError("decode failed");
    }
}
BENCHMARK(BM_TiffThumbnail)->Unit(benchmark::kMillisecond);

// The RGBA-strip path written plainly: every strip through TIFFReadRGBAStrip, then a 1/8 box
// average of each 8 × 8 block into a 24-bit buffer.
void BM_TiffRgbaStripsPlain(benchmark::State& state) {
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(g_tiffPath.c_str(), "r");
        uint32_t w = 0, h = 0, rps = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rps);
        std::vector<uint32_t> raster(size_t(w) * h);
        for (uint32_t row = 0; row < h; row += rps) {
            // The last strip may be shorter than the others when the height is not a multiple of
            // the strip height.
            const uint32_t rows = std::min(rps, h - row);
            std::vector<uint32_t> strip(size_t(w) * rps);
            TIFFReadRGBAStrip(tif, row, strip.data());
            // TIFFReadRGBAStrip delivers the bottom row first, so the rows are turned over: in a
            // strip of 16, image row 0 comes from strip row 15.
            for (uint32_t r = 0; r < rows; ++r)
                std::memcpy(&raster[size_t(row + r) * w], &strip[size_t(rows - 1 - r) * w], w * 4);
        }
        TIFFClose(tif);
        const uint32_t ow = w / 8, oh = h / 8;
        std::vector<uint8_t> out(size_t(ow) * 3 * oh);
        for (uint32_t y = 0; y < oh; ++y) {
            for (uint32_t x = 0; x < ow; ++x) {
                uint32_t r = 0, g = 0, b = 0;
                for (uint32_t dy = 0; dy < 8; ++dy) {
                    for (uint32_t dx = 0; dx < 8; ++dx) {
                        const uint32_t p = raster[size_t(y * 8 + dy) * w + x * 8 + dx];
                        r += TIFFGetR(p), g += TIFFGetG(p), b += TIFFGetB(p);
                    }
                }
                uint8_t* o = &out[(size_t(y) * ow + x) * 3];
                // Each sum covers 64 pixels and is at most 64 × 255 = 16 320, so shifting by 6
                // divides by 64 and the result fits a byte. The bytes are stored blue first.
                o[0] = uint8_t(b >> 6), o[1] = uint8_t(g >> 6), o[2] = uint8_t(r >> 6);
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_TiffRgbaStripsPlain)->Unit(benchmark::kMillisecond);

// LZW decoding alone: the floor of any TIFF reader.
void BM_TiffReadEncodedStrip(benchmark::State& state) {
    for (auto _ : state) {
        TIFF* tif = TIFFOpen(g_tiffPath.c_str(), "r");
        // One buffer of the full strip size holds any strip, and the data stays 3-byte RGB with no
        // conversion to RGBA.
        std::vector<uint8_t> strip(size_t(TIFFStripSize(tif)));
        for (uint32_t s = 0; s < TIFFNumberOfStrips(tif); ++s)
            TIFFReadEncodedStrip(tif, s, strip.data(), tmsize_t(strip.size()));
        TIFFClose(tif);
        benchmark::DoNotOptimize(strip.data());
    }
}
BENCHMARK(BM_TiffReadEncodedStrip)->Unit(benchmark::kMillisecond);

// Copying the TIFF's decoded RGBA raster once: the cost of touching that much memory.
void BM_Memcpy(benchmark::State& state) {
    const size_t bytes = size_t(kTiffWidth) * kTiffHeight * 4;
    // Filling both buffers here touches their pages before the clock starts.
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler treat the copied bytes as read, so that it cannot drop the copy.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// A fresh picture buffer of a 12-megapixel decode (36 MB), mapped and written row by row as the
// decoder writes it, then unmapped: with MADV_HUGEPAGE (arg 1) the kernel may stop the fault to
// compact memory for 2 MB pages; without it (arg 0) each 4 KB page is faulted in; with
// MADV_POPULATE_WRITE (arg 2) the 4 KB pages are all made in one call before the writes. All do the
// same writes; the processor time counts the kernel's part.
void BM_FreshPictureBuffer(benchmark::State& state) {
    const size_t stride = size_t(kJpegWidth) * 3, bytes = stride * kJpegHeight;
    for (auto _ : state) {
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            state.SkipWithError("mmap failed");
            break;
        }
        if (state.range(0) == 1) ::madvise(p, bytes, MADV_HUGEPAGE);
        if (state.range(0) == 2) ::madvise(p, bytes, MADV_POPULATE_WRITE);
        auto* rows = static_cast<uint8_t*>(p);
        for (size_t y = 0; y < size_t(kJpegHeight); ++y) std::memset(rows + y * stride, int(y), stride);
        benchmark::DoNotOptimize(rows);
        ::munmap(p, bytes);
    }
}
BENCHMARK(BM_FreshPictureBuffer)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

#ifdef ORVANEL_BENCH_VIPS
// libvips in this process on one worker, its operation cache off so every run decodes: vips_thumbnail
// of the file to a box, the result written out to memory. Where the work differs from ours: its
// shrink-on-load asks libjpeg for 1/2 to 1/8 with libjpeg's default DCT (ISLOW, where our thumbnails
// use IFAST), then reduces the rest with its anti-aliased kernel (ours: a box for thumbnails, none
// when the libjpeg scale already fits for pictures), and it converts to sRGB where ours does not.
void BM_VipsThumbnail(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const std::string& path = state.range(2) ? g_tiffPath : g_jpegPath;
    benchvips::Run(state, [&](VipsImage** out) {
        return vips_thumbnail(path.c_str(), out, width, "height", height, nullptr);
    });
}
// Args: box width, height, and 0 for the JPEG or 1 for the TIFF. Real time: vips works on a thread of
// its own even with one.
BENCHMARK(BM_VipsThumbnail)
    ->Args({50, 50, 0})
    ->Args({800, 600, 0})
    ->Args({50, 50, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
#endif

// Sets the global paths before writing. The extensions matter, since Record chooses the decoder
// from them.
bool MakeFiles(const std::string& folder) {
    g_jpegPath = folder + "/photo-4000x3000.jpg";
    g_tiffPath = folder + "/photo-3000x2000-lzw.tif";
    return WriteJpeg(g_jpegPath) && WriteTiff(g_tiffPath);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make-files") == 0) return MakeFiles(argv[2]) ? 0 : 1;
    // A folder of this run's own, removed at the end: the pictures are 19 MB.
    std::string folder = (std::filesystem::temp_directory_path() / "orvanel-bench-codecs.XXXXXX").string();
    if (!::mkdtemp(folder.data()) || !MakeFiles(folder)) {
        std::fprintf(stderr, "cannot write the benchmark pictures to %s\n", folder.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        return 1;
    }
#ifdef ORVANEL_BENCH_VIPS
    if (!benchvips::Start(argv[0])) return 1;
#endif
    benchmark::Initialize(&argc, argv);
    int status = 0;
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        status = 1;
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
