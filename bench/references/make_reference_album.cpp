// An album of COUNT references to one small JPEG, as a user who added one file over and over (or a
// script) would make, for compare.sh.
//   make_reference_album FOLDER COUNT   writes FOLDER/Pics/pic.jpg and FOLDER/refs.alb
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "JpegFixture.h"
#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: make_reference_album FOLDER COUNT\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int w = 640, h = 480;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t((i * 13) % 251);
    std::filesystem::create_directories(folder + "/Pics");
    if (!fixture::WriteJpegFile(folder + "/Pics/pic.jpg", w, h, rgb.data(), size_t(w) * 3, fixture::PixelOrder::Rgb))
        return 1;
    platform::fs::DeviceConfig config;
    config.deviceRoot = folder;
    config.storageCardsGiven = true;
    platform::fs::Configure(config);
    COvViewDoc album;
    album.m_title = QStringLiteral("References");
    album.GetPictures().reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        album.GetPictures().push_back(Image::CreateForFile(QStringLiteral("pic.jpg"), QStringLiteral("\\Pics"), QStringLiteral("jpg")));
    return album.OnSaveDocument(QStringLiteral("\\refs.alb")) ? 0 : 1;
}
