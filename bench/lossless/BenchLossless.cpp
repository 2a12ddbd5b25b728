// A quarter turn of a 24-megapixel JPEG without loss, as "Save Image" does it once the picture is
// planned: the file read, its coefficients moved, its markers rewritten and the result written.
// `bench_lossless --make-files DIR` only writes the picture and a 1 x 1 one (for the comparison with jpegtran).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "JpegFixture.h"
#include "ScratchBench.h"
#include "core/codec/JpegTransform.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
std::string g_folder;

bool MakeFiles(const std::string& folder) {
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    uint32_t seed = 2027;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            seed = seed * 1664525u + 1013904223u;
            uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            const int grain = int(seed >> 28);
            p[0] = uint8_t((x / 7 + y / 11 + grain) & 255);
            p[1] = uint8_t((200 - y / 20 + grain) & 255);
            p[2] = uint8_t(((x ^ y) / 31 + grain) & 255);
        }
    g_folder = folder;
    const uint8_t grey[3] = {128, 128, 128};
    if (!fixture::WriteJpegFile(folder + "/tiny.jpg", 1, 1, grey, 3, fixture::PixelOrder::Rgb)) return false;
    return fixture::WriteJpegFile(folder + "/photo-6000x4000.jpg", kWidth, kHeight, rgb.data(), size_t(kWidth) * 3,
                                  fixture::PixelOrder::Rgb);
}

QByteArray ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

void BM_LosslessQuarterTurn24MP(benchmark::State& state) {
    const std::string in = g_folder + "/photo-6000x4000.jpg", out = g_folder + "/turned.jpg";
    for (auto _ : state) {
        const QByteArray file = ReadAll(in);
        TurnAndCut change = TurnAndCut::None(kWidth, kHeight);
        change.Add("rotate-cw");
        QByteArray turned;
        if (jpegtransform::Transform(file, change, false, turned) != jpegtransform::Result::Done) {
            state.SkipWithError("the transform failed");
            return;
        }
        const QByteArray written = jpegtransform::ReplaceMarkers(turned, {}, QByteArray("BELVARESCO"), {});
        FILE* f = std::fopen(out.c_str(), "wb");
        std::fwrite(written.constData(), 1, size_t(written.size()), f);
        std::fclose(f);
    }
}
BENCHMARK(BM_LosslessQuarterTurn24MP)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunWithScratchFiles(argc, argv, "orvanel-bench-lossless", MakeFiles);
}
