// Full pictures on a desktop, on a 4000 × 3000 (12-megapixel) JPEG made at start:
// - the next picture when it was not decoded ahead: the record's full-size decode against bare
//   libjpeg with the same settings (target 1.2 at most);
// - the same picture decoded for a view (the desktop's copies), against that whole decode;
// - the next picture when idle time decoded it ahead: a 1920 × 1080 film strip showing it, to the
//   filtered frame, held whole as the device holds it and as the copy for the view the desktop holds
//   (target for the desktop's: one frame, 16.7 ms);
// - the filtered reduction of that picture to the view against Qt's smooth QImage::scaled (target
//   1.5 at most).
// `bench_desktop --make-files DIR` only writes the JPEG (for the comparison with other viewers).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "JpegFixture.h"
#include "StripFixtures.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/AreaScale.h"
#include "views/FilmStripView.h"

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kViewWidth = 1920, kViewHeight = 1080;
std::string g_jpeg;

bool WritePhoto(const std::string& path) {
    auto photo = viewtest::MakePhoto(kWidth, kHeight, 11);
    return fixture::WriteJpegFile(path, kWidth, kHeight, photo->Bits(), photo->Stride(),
                                  fixture::PixelOrder::Bgr);
}

std::unique_ptr<Image> Record(const std::string& host) {
    QString device;
    if (!platform::fs::ToDevicePath(host, device)) std::abort();
    return Image::CreateForFile(platform::fs::NameOf(device), platform::fs::FolderOf(device), "jpg");
}

void BM_NextPictureDecodedNoLimit(benchmark::State& state) {
    auto image = Record(g_jpeg);
    for (auto _ : state) {
        image->m_exists = true;
        if (!image->LoadPicture(65535, 65535)) state.SkipWithError("decode failed");
        image->ReleasePicture();
    }
}
BENCHMARK(BM_NextPictureDecodedNoLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture decoded for the desktop's view of it (Image::LoadForView): half its sides for a
// 1920 x 1080 view, a quarter for a 768 x 614 one.
void BM_NextPictureDecodedForView(benchmark::State& state) {
    auto image = Record(g_jpeg);
    PixelBuffer shown;
    for (auto _ : state) {
        image->m_exists = true;
        if (!image->LoadForView(65535, 65535, int(state.range(0)), int(state.range(1)), shown))
            state.SkipWithError("not decoded for the view");
    }
}
BENCHMARK(BM_NextPictureDecodedForView)->Args({1920, 1080})->Args({768, 614})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same decode with libjpeg alone into a plain buffer: ISLOW, no fancy upsampling, full size.
void BM_LibjpegFullSize(benchmark::State& state) {
    std::vector<uint8_t> out;
    for (auto _ : state) {
        if (!fixture::DecodeJpegBare(g_jpeg, 1, false, out)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LibjpegFullSize)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two decoded neighbours in a film strip of the desktop's size; each iteration is one key: the
// current picture changes to the other one and the view repaints, then the event loop runs the
// deferred step and the view repaints again with the filtered copy: the frame the user is left with.
// Each iteration one key between the album's two pictures, to the frame the user is left with.
void KeyBetweenTwo(benchmark::State& state, COvViewDoc& album, CFilmStripView& view) {
    int current = 0;
    for (auto _ : state) {
        current = 1 - current;
        album.SetCurrent(current, true);
        album.UpdateZoom();
        view.RenderNow();
        QCoreApplication::processEvents();  // the deferred step lets the filtered copy be made
        view.RenderNow();
        benchmark::DoNotOptimize(view.BackBuffer()->Bits());
    }
}

void BM_ShowPredecodedNeighbour(benchmark::State& state) {
    viewtest::FakeFrame frame;
    frame.clientWidth = kViewWidth;
    frame.clientHeight = kViewHeight;
    COvViewDoc album;
    album.SetFrame(&frame);
    viewtest::FakeHost host;
    host.showInfo = true;
    for (unsigned i = 0; i < 2; ++i) {
        Image& picture = viewtest::AddPicture(album, viewtest::Shape::Thumbnail, 16, 12, i, 50, 37);
        picture.m_pixels->SetPicture(viewtest::MakePhoto(kWidth, kHeight, 3 + i));
        picture.m_loaded = true;
    }
    CFilmStripView view(&album, &host);
    view.resize(kViewWidth, kViewHeight);
    album.m_zoomMode = COvViewDoc::kZoomFitScreen;
    KeyBetweenTwo(state, album, view);
}
BENCHMARK(BM_ShowPredecodedNeighbour)->Unit(benchmark::kMillisecond)->UseRealTime();

struct NoLimits : PictureLimits {
    int MaxPictureWidth() const override { return 65535; }
    int MaxPictureHeight() const override { return 65535; }
};

// The same key as the desktop presentation now holds the neighbours: decoded ahead from the file as
// copies for the view (half the photo's sides for this view), so the first frame is already filtered.
void BM_ShowNeighbourCopy(benchmark::State& state) {
    platform::Presentation::Select(platform::PresentationKind::Desktop);
    viewtest::FakeFrame frame;
    frame.clientWidth = kViewWidth;
    frame.clientHeight = kViewHeight;
    COvViewDoc album;
    album.SetFrame(&frame);
    NoLimits limits;
    album.SetPictureLimits(&limits);
    viewtest::FakeHost host;
    host.showInfo = true;
    QString device;
    if (!platform::fs::ToDevicePath(g_jpeg, device)) std::abort();
    for (int i = 0; i < 2; ++i) album.AddPicture(platform::fs::NameOf(device), platform::fs::FolderOf(device), "jpg");
    {
        CFilmStripView view(&album, &host);
        view.resize(kViewWidth, kViewHeight);
        // As the program's frame tells it: the zoom fits the picture area above the strip.
        frame.clientHeight = view.PictureAreaHeight();
        album.m_zoomMode = COvViewDoc::kZoomFitScreen;
        album.SetCurrent(0, true);
        view.RenderNow();  // the current picture's copy, which also sizes the neighbour's
        album.DecodeAhead(1);
        KeyBetweenTwo(state, album, view);
        if (!album.HasViewCopy(*album.m_pictures[0]) || !album.HasViewCopy(*album.m_pictures[1]))
            state.SkipWithError("the pictures were not shown from copies");
    }
    platform::Presentation::Select(platform::PresentationKind::Device);
}
BENCHMARK(BM_ShowNeighbourCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fitted size of the picture in the view's picture area.
constexpr int kFitWidth = 1240, kFitHeight = 930;

void BM_AreaScaled(benchmark::State& state) {
    auto photo = viewtest::MakePhoto(kWidth, kHeight, 5);
    for (auto _ : state) {
        auto scaled = platform::AreaScaled(*photo, kFitWidth, kFitHeight);
        benchmark::DoNotOptimize(scaled->Bits());
    }
}
BENCHMARK(BM_AreaScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QtSmoothScaled(benchmark::State& state) {
    auto photo = viewtest::MakePhoto(kWidth, kHeight, 5);
    QImage image(photo->Bits(), kWidth, kHeight, int(photo->Stride()), QImage::Format_BGR888);
    for (auto _ : state) {
        QImage scaled = image.scaled(kFitWidth, kFitHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}
BENCHMARK(BM_QtSmoothScaled)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::fs::Configure(platform::fs::DeviceConfig{});
    if (argc == 3 && std::strcmp(argv[1], "--make-files") == 0) {
        const std::string path = std::string(argv[2]) + "/photo-4000x3000.jpg";
        return WritePhoto(path) ? 0 : 1;
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("orvanel-bench-desktop-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    g_jpeg = (folder / "photo.jpg").string();
    if (!WritePhoto(g_jpeg)) return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
