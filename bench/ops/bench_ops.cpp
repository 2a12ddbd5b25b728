// Every pixel operation on a 12-megapixel picture, with a plain copy of the same buffer as the yard
// stick. `bench_ops --write-ppm FILE` writes the picture instead, for the side-by-side comparison.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifdef ORVANEL_BENCH_VIPS
#include "VipsInProcess.h"
#endif

#include "core/EditHistory.h"
#include "core/Image.h"
#include "core/ops/PixelOps.h"

namespace {

// The disc centres in Photo and the Crop arguments are fixed pixel numbers made for this size,
// while the resize targets follow these constants. The furthest disc edges reach x = 3700 and y =
// 2500.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients, a few hard-edged discs and some sensor-like noise: the mix of flat areas and edges
// a photograph has, so no operation gets an unrealistically easy input.
const platform::Bitmap& Photo() {
    // Built once, on the first call, and shared as const after that. Callers fetch it before their
    // loop or with the timer paused, so the slow drawing stays out of the figures.
    static std::unique_ptr<platform::Bitmap> photo = [] {
        auto bmp = platform::Bitmap::Create(kWidth, kHeight);
        uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t* row = bmp->Row(y);
            for (int x = 0; x < kWidth; ++x) {
                // Unsigned overflow wraps by definition, and the fixed seed gives the same picture
                // on every run.
                seed = seed * 1664525u + 1013904223u;
                // The top four bits give 0 to 15, so the noise runs from -8 to 7. One draw serves
                // all three channels of a pixel.
                const int noise = int(seed >> 28) - 8;
                const float fx = float(x) / kWidth, fy = float(y) / kHeight;
                int b = int(90 + 80 * std::sin(fx * 5.0f + fy * 2.0f));
                int g = int(110 + 70 * std::cos(fx * 3.0f - fy * 4.0f));
                int r = int(130 + 60 * std::sin(fx * 2.0f * fy * 7.0f));
                for (int d = 0; d < 5; ++d) {
                    // Centres fall at (600, 800), (1300, 1500), (2000, 2200), (2700, 800) and
                    // (3400, 1500). They lie further apart than two radii, so no pixel is inverted
                    // twice.
                    const int cx = 600 + d * 700, cy = 800 + (d % 3) * 700;
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 300 * 300) {
                        b = 255 - b;
                        r = r / 2;
                    }
                }
                auto px = [&](int v) {
                    // Clamped before narrowing, because a cast alone would wrap: 260 would become
                    // 4.
                    return uint8_t(v + noise < 0 ? 0 : v + noise > 255 ? 255 : v + noise);
                };
                // Bytes are stored blue, green, red; WritePpm depends on this order.
                row[3 * x] = px(b);
                row[3 * x + 1] = px(g);
                row[3 * x + 2] = px(r);
            }
        }
        return bmp;
    }();
    return *photo;
}

// A loaded record holding a fresh copy of the photograph.
std::unique_ptr<Image> FreshRecord() {
    const platform::Bitmap& photo = Photo();
    auto copy = platform::Bitmap::Create(photo.Width(), photo.Height());
    // One block copy is enough because both bitmaps were created with the same dimensions.
    std::memcpy(copy->Bits(), photo.Bits(), photo.ByteSize());
    auto image = std::make_unique<Image>();
    image->m_pixels->SetPicture(std::move(copy));
    // No file is read here, so the flags are set by hand.
    image->m_exists = image->m_loaded = true;
    return image;
}

void RunOp(benchmark::State& state, const std::function<bool(Image&)>& op) {
    for (auto _ : state) {
        state.PauseTiming();
        auto image = FreshRecord();
        state.ResumeTiming();
        if (!op(*image)) state.SkipWithError("operation failed");
        benchmark::DoNotOptimize(image->m_pixels->bits);
        state.PauseTiming();
        image.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Photo().ByteSize()));
}

#ifdef ORVANEL_BENCH_VIPS
// The same operations by libvips in this process (benchvips): the photo held as a vips image in
// memory, each run one operation written out to a fresh buffer. The kernels are named beside each.
VipsImage* VipsPhoto() {
    static VipsImage* image = [] {
        const platform::Bitmap& photo = Photo();
        if (photo.Stride() != size_t(kWidth) * 3) std::abort();
        return vips_image_new_from_memory_copy(photo.Bits(), photo.ByteSize(), kWidth, kHeight, 3,
                                               VIPS_FORMAT_UCHAR);
    }();
    return image;
}

VipsImage* Matrix(std::initializer_list<double> values, double scale) {
    VipsImage* matrix = vips_image_new_matrix_from_array(3, 3, values.begin(), int(values.size()));
    vips_image_set_double(matrix, "scale", scale);
    return matrix;
}

void RunVips(benchmark::State& state, const std::function<int(VipsImage*, VipsImage**)>& op) {
    VipsImage* in = VipsPhoto();
    benchvips::Run(state, [&](VipsImage** out) { return op(in, out); });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(Photo().ByteSize()));
}

int VipsConv(VipsImage* in, VipsImage** out, std::initializer_list<double> values, double scale) {
    VipsImage* matrix = Matrix(values, scale);
    const int result = vips_conv(in, out, matrix, "precision", VIPS_PRECISION_INTEGER, nullptr);
    g_object_unref(matrix);
    return result;
}

#define VIPS_BENCHMARK(name, call)                                                          \
    BENCHMARK_CAPTURE(RunVips, name, [](VipsImage* in, VipsImage** out) { return call; }) \
        ->Unit(benchmark::kMillisecond)                                                     \
        ->UseRealTime()

VIPS_BENCHMARK(Blur, VipsConv(in, out, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9));              // 3x3 box
VIPS_BENCHMARK(Sharpen, VipsConv(in, out, {0, -3, 0, -3, 22, -3, 0, -3, 0}, 10));     // ours' kernel
VIPS_BENCHMARK(RotateClockwise, vips_rot(in, out, VIPS_ANGLE_D90, nullptr));
VIPS_BENCHMARK(RotateCounterClockwise, vips_rot(in, out, VIPS_ANGLE_D270, nullptr));
VIPS_BENCHMARK(Rotate180, vips_rot(in, out, VIPS_ANGLE_D180, nullptr));
// vips's cubic reduce is a 4-tap bicubic as ours; its linear one a 2-tap filter as ours.
VIPS_BENCHMARK(ResizeBicubicHalf, vips_reduce(in, out, 2.0, 2.0, "kernel", VIPS_KERNEL_CUBIC, nullptr));
VIPS_BENCHMARK(ResizeFastLinearHalf, vips_reduce(in, out, 2.0, 2.0, "kernel", VIPS_KERNEL_LINEAR, nullptr));
#endif

void BM_Memcpy(benchmark::State& state) {
    const platform::Bitmap& photo = Photo();
    std::vector<uint8_t> target(photo.ByteSize(), 1);  // touched once so no page faults are timed
    for (auto _ : state) {
        std::memcpy(target.data(), photo.Bits(), photo.ByteSize());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(photo.ByteSize()));
}

}  // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The call must name its argument image, the lambda's parameter, and yield something convertible
// to bool for RunOp.
#define OP_BENCHMARK(name, call)                                      \
    BENCHMARK_CAPTURE(RunOp, name, [](Image& image) { return call; }) \
        ->Unit(benchmark::kMillisecond)                               \
        ->UseRealTime()

OP_BENCHMARK(AddBrightness, AddBrightness(image, 30));
OP_BENCHMARK(AdjustContrast, AdjustContrast(image, 40));
OP_BENCHMARK(SubtractChannels, SubtractChannels(image, 10, 0, -10));
OP_BENCHMARK(Blur, Blur(image));
OP_BENCHMARK(Sharpen, Sharpen(image));
OP_BENCHMARK(Smooth, Smooth(image));
OP_BENCHMARK(RotateClockwise, RotateClockwise(image));
OP_BENCHMARK(RotateCounterClockwise, RotateCounterClockwise(image));
OP_BENCHMARK(Rotate180, Rotate180(image));
OP_BENCHMARK(FlipHorizontal, FlipHorizontal(image));
OP_BENCHMARK(FlipVertical, FlipVertical(image));
OP_BENCHMARK(Crop, Crop(image, 500, 400, 3500, 2600));
OP_BENCHMARK(ResizeFastLinearHalf, ResizeFastLinear(image, kWidth / 2, kHeight / 2));
OP_BENCHMARK(ResizeBicubicHalf, ResizeBicubic(image, kWidth / 2, kHeight / 2));
OP_BENCHMARK(ResampleWidthHalf, ResampleWidth(image, kWidth / 2));
OP_BENCHMARK(ResampleHeightHalf, ResampleHeight(image, kHeight / 2));

namespace {

// One record and one histogram serve all iterations, so nothing needs pausing; no byte rate is
// reported.
void BM_ComputeHistogram(benchmark::State& state) {
    auto image = FreshRecord();
    Histogram h;
    for (auto _ : state) {
        ComputeHistogram(*image, h);
        benchmark::DoNotOptimize(h);
    }
}

// Binary PPM, red-green-blue, of the benchmark picture.
bool WritePpm(const char* path) {
    const platform::Bitmap& photo = Photo();
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
    // Rows are packed at 12000 bytes, since PPM allows no padding, with red and blue swapped on
    // the way.
    std::vector<uint8_t> row(3 * size_t(kWidth));
    bool ok = true;
    for (int y = 0; y < kHeight && ok; ++y) {
        const uint8_t* p = photo.Row(y);
        for (int x = 0; x < kWidth; ++x) {
            row[3 * x] = p[3 * x + 2];
            row[3 * x + 1] = p[3 * x + 1];
            row[3 * x + 2] = p[3 * x];
        }
        ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    // fclose comes first so the file is closed even after a failed write, and an error while
    // flushing buffered data also counts as failure.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

BENCHMARK(BM_ComputeHistogram)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

using Steps = std::vector<std::vector<std::string>>;

// Every kind of step, the slow filters among them: most states get a copy of their own.
const Steps kMixedSteps = {{"rotate-cw"}, {"brightness=20"},   {"sharpen"}, {"flip-h"}, {"contrast=15"},
                           {"blur"},      {"rotate-ccw"},      {"smooth"},  {"flip-v"}, {"crop=200,200,3800,2800"}};
// Only quick turns and flips: they share copies, and an undo replays some of them.
const Steps kQuickSteps = {{"rotate-cw"}, {"flip-h"}, {"rotate-180"}, {"flip-v"},     {"rotate-ccw"},
                           {"flip-h"},    {"flip-v"}, {"rotate-cw"},  {"rotate-180"}, {"flip-h"}};

// One undo on the photograph with ten steps in its history, from position N to N - 1: a copy of the
// nearest kept state and the replay of the steps after it. The picture is moved back to N between
// rounds, untimed.
void UndoOneStep(benchmark::State& state, const Steps& steps) {
    auto image = FreshRecord();
    for (const auto& step : steps) {
        if (!EditHistory::Apply(*image, 1, step)) {
            state.SkipWithError("an edit failed");
            return;
        }
    }
    EditHistory& history = *image->m_history;
    const size_t from = size_t(state.range(0));
    while (history.Position() > from) history.Undo(*image);
    for (auto _ : state) {
        if (!history.Undo(*image)) state.SkipWithError("undo failed");
        benchmark::DoNotOptimize(image->m_pixels->bits);
        state.PauseTiming();
        history.Redo(*image);
        state.ResumeTiming();
    }
    state.counters["keptMB"] = double(history.Bytes()) / (1 << 20);
}

}  // namespace

BENCHMARK_CAPTURE(UndoOneStep, Mixed, kMixedSteps)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(UndoOneStep, Quick, kQuickSteps)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-ppm") == 0) {
        if (WritePpm(argv[2])) return 0;
        std::fprintf(stderr, "bench_ops: cannot write %s\n", argv[2]);
        return 1;
    }
#ifdef ORVANEL_BENCH_VIPS
    if (!benchvips::Start(argv[0])) return 1;
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
