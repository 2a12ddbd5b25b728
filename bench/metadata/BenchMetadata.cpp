// The camera data of 1 000 photos read one after another on one thread, as the thumbnail workers read
// it, their dates as the organizer reads them before the thumbnails, and a rating set on a
// 12-megapixel JPEG. `bench_metadata --make-files DIR` only writes the
// photos (for the comparison with exiv2 -pa).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <exiv2/exiv2.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QFile>

#include "JpegFixture.h"
#include "album/PictureDates.h"
#include "ScratchBench.h"
#include "core/meta/CameraData.h"
#include "core/meta/Rating.h"

namespace {

constexpr int kPhotos = 1000;
std::vector<std::string> g_paths;
std::string g_large;

// Small pictures with a camera's full EXIF and an XMP rating: the metadata is what is measured.
bool MakeFiles(const std::string& folder) {
    std::vector<uint8_t> rgb(64 * 48 * 3, 128);
    const std::string first = folder + "/photo-0000.jpg";
    if (!fixture::WriteJpegFile(first, 64, 48, rgb.data(), 64 * 3, fixture::PixelOrder::Rgb)) return false;
    g_paths.clear();
    for (int i = 0; i < kPhotos; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/photo-%04d.jpg", i);
        const std::string path = folder + name;
        if (i > 0) std::filesystem::copy_file(first, path, std::filesystem::copy_options::overwrite_existing);
        auto image = Exiv2::ImageFactory::open(path);
        Exiv2::ExifData exif;
        exif["Exif.Image.Make"] = "Canon";
        exif["Exif.Image.Model"] = "Canon EOS R5";
        exif["Exif.Image.Software"] = "Firmware 1.8.1";
        exif["Exif.Photo.DateTimeOriginal"] = "2024:05:17 14:03:" + std::to_string(10 + i % 50);
        exif["Exif.Photo.ExposureTime"] = Exiv2::Rational(1, 100 + i);
        exif["Exif.Photo.FNumber"] = Exiv2::Rational(28, 10);
        exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(100 + i);
        exif["Exif.Photo.FocalLength"] = Exiv2::Rational(50, 1);
        exif["Exif.Photo.Flash"] = uint16_t(16);
        exif["Exif.Photo.LensModel"] = "RF24-105mm F4 L IS USM";
        exif["Exif.GPSInfo.GPSLatitude"] = "48/1 51/1 30/1";
        exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
        exif["Exif.GPSInfo.GPSLongitude"] = "2/1 21/1 0/1";
        exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
        Exiv2::XmpData xmp;
        xmp["Xmp.xmp.Rating"] = std::to_string(i % 6);
        image->setExifData(exif);
        image->setXmpData(xmp);
        image->writeMetadata();
        g_paths.push_back(path);
    }
    // 4000 x 3000 of shapes and fine grain, about a camera's file size: what a rating never encodes.
    std::vector<uint8_t> large(size_t(4000) * 3000 * 3);
    uint32_t seed = 7;
    for (size_t i = 0; i < large.size(); ++i) {
        const size_t pixel = i / 3, x = pixel % 4000, y = pixel / 4000;
        seed = seed * 1664525u + 1013904223u;
        large[i] = uint8_t((x / 9 + y / 13 + (i % 3) * 40 + (seed >> 28)) & 255);
    }
    g_large = folder + "/large-4000x3000.jpg";
    return fixture::WriteJpegFile(g_large, 4000, 3000, large.data(), 4000 * 3, fixture::PixelOrder::Rgb);
}

void BM_CameraDataOf1000Photos(benchmark::State& state) {
    for (auto _ : state) {
        int found = 0;
        for (const std::string& path : g_paths) found += ReadCameraData(path) ? 1 : 0;
        if (found != kPhotos) state.SkipWithError("a photo had no camera data");
    }
}
BENCHMARK(BM_CameraDataOf1000Photos)->Unit(benchmark::kMillisecond)->UseRealTime();

// The organizer's date of a picture whose thumbnail is not made yet: the head of the file read and its
// EXIF walked by the program's own reader, against the camera data read through Exiv2 above.
void BM_OrganizerDatesOf1000Photos(benchmark::State& state) {
    for (auto _ : state) {
        int found = 0;
        for (const std::string& path : g_paths) {
            QFile file(QString::fromStdString(path));
            if (file.open(QIODevice::ReadOnly) && ExifDateOfJpeg(file.read(192 * 1024)).isValid()) ++found;
        }
        if (found != kPhotos) state.SkipWithError("a photo had no date");
    }
}
BENCHMARK(BM_OrganizerDatesOf1000Photos)->Unit(benchmark::kMillisecond)->UseRealTime();

// A rating set on a 12-megapixel JPEG: its XMP marker replaced, the file written again atomically.
void BM_RateA12MegapixelJpeg(benchmark::State& state) {
    int stars = 0;
    for (auto _ : state)
        if (rating::Write(g_large, ++stars % 6) != rating::Stored::InFile) state.SkipWithError("not written");
}
BENCHMARK(BM_RateA12MegapixelJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return RunWithScratchFiles(argc, argv, "orvanel-bench-metadata", MakeFiles);
}
