// Feeds arbitrary bytes through one decoder, by way of the record's thumbnail and picture loads.
#include <unistd.h>
#include <QGuiApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/Bitmap.h"

namespace {

std::string g_path;
QString g_name;
QString g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    // Keeps each run small enough for the fuzzer's memory and time limits.
    platform::Bitmap::SetAllocationLimit(size_t(8) << 20);
    platform::fs::Configure(platform::fs::DeviceConfig{});
    // A RAM folder where there is one, one file per process.
    const std::string folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = folder + "/orvanel-fuzz-" + std::to_string(getpid()) + "." FUZZ_EXTENSION;
    QString device;
    if (!platform::fs::ToDevicePath(g_path, device)) std::abort();
    g_name = platform::fs::NameOf(device);
    g_folder = platform::fs::FolderOf(device);
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    auto image = Image::CreateImageForType(QStringLiteral(FUZZ_EXTENSION));
    image->SetLocation(g_name, g_folder);
    image->SetType(QStringLiteral(FUZZ_EXTENSION));
    image->m_exists = true;
    image->LoadThumbnail();
    image->m_exists = true;
    image->LoadPicture(800, 600);
    image->m_exists = true;
    image->LoadPicture(65535, 65535);
    return 0;
}
