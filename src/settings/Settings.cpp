#include "settings/Settings.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "platform/registry/Registry.h"
#include "platform/registry/StoreFile.h"

using platform::registry::Key;
using platform::registry::Root;

const QString Settings::kKeyPath = QStringLiteral("Software\\Belvaresco Digital\\Belvaresco View");
const QString Settings::kOpenAlbumParam = QStringLiteral("OpenAlbumParam");

namespace {

static_assert(sizeof(int) == 4, "settings fields are the store's 32-bit numbers");

struct NumberValue {
    const char* name;
    int Settings::*field;
};

// Read and write order.
const NumberValue kNumbers[] = {
    {"Show Splash Screen", &Settings::showWelcome},
    {"Prebuffer Images", &Settings::prebufferImages},
    {"Show On-Screen Info", &Settings::showOnScreenInfo},
    {"Show Toolbar", &Settings::showToolbar},
    {"Rescale Type", &Settings::rescaleType},
    {"Slide Show Auto Rotate", &Settings::slideShowAutoRotate},
    {"Slide Show Pan Scan", &Settings::slideShowPanScan},
    {"Slide Show Delay", &Settings::slideShowDelay},
    {"JPEG Quality", &Settings::jpegQuality},
    {"LZW Compression", &Settings::lzwCompression},
    {"Colour Management", &Settings::colourManagement},
    {"Thumbnail Size", &Settings::thumbnailSize},
    {"Lossless Trim", &Settings::losslessTrim},
    {"Slide Show Random", &Settings::slideShowRandom},
};

constexpr int kThumbnailSizes[] = {50, 128, 192, 256};
constexpr int kMediumThumbnails = 128;

}  // namespace

Settings::~Settings() = default;

bool Settings::IsFirstRun() const {
    return !Key().Open(Root::HKEY_CLASSES_ROOT, QStringLiteral("ovalbum")) ||
           !Key().Open(Root::HKEY_LOCAL_MACHINE, kKeyPath);
}

void Settings::SetDefaults() {
    showWelcome = 1;
    prebufferImages = 1;
    showOnScreenInfo = 1;
    showToolbar = 1;
    rescaleType = 0;
    slideShowDelay = 5;
    // "Best": a first save is not coarser than most cameras' files.
    jpegQuality = 2;
    lzwCompression = 1;
    // A desktop monitor is not turned by hand: pictures are shown as they were taken unless asked.
    slideShowAutoRotate = 0;
    slideShowPanScan = 0;
    colourManagement = 1;
    thumbnailSize = kMediumThumbnails;
    SaveSettings();
    RegisterAlbumType();
}

void Settings::LoadSettings() {
    static_assert(std::size(kNumbers) == std::tuple_size_v<decltype(m_stored)>);
    Key key;
    const bool opened = key.Open(Root::HKEY_LOCAL_MACHINE, kKeyPath);
    m_asLoaded.emplace();
    for (size_t i = 0; i < std::size(kNumbers); ++i) (*m_asLoaded)[i] = this->*kNumbers[i].field;
    if (!opened) return;
    for (size_t i = 0; i < std::size(kNumbers); ++i) {
        const NumberValue& v = kNumbers[i];
        // Whatever type is stored, at most its first 4 bytes become the number; a shorter value does not
        // keep stale bytes of the old field.
        unsigned char bytes[4] = {};
        uint32_t size = sizeof bytes;
        m_stored[i].reset();
        if (!key.QueryValue(QString::fromLatin1(v.name), nullptr, bytes, &size)) continue;
        std::memcpy(&(this->*v.field), bytes, sizeof bytes);
        m_stored[i] = this->*v.field;
        (*m_asLoaded)[i] = this->*v.field;
    }
    if (!key.QueryString(QStringLiteral("InstallPath"), installPath, 1024)) installPath.clear();
}

bool Settings::SaveSettings() {
    std::vector<size_t> changed;
    for (size_t i = 0; i < std::size(kNumbers); ++i)
        if (m_stored[i] != this->*kNumbers[i].field) changed.push_back(i);
    if (changed.empty()) return true;
    // One write of the store for all of them, however large it is.
    platform::registry::store::Batch batch;
    Key key;
    bool ok = key.Create(Root::HKEY_LOCAL_MACHINE, kKeyPath);
    for (size_t i : changed)
        ok = ok && key.SetNumber(QString::fromLatin1(kNumbers[i].name), uint32_t(this->*kNumbers[i].field));
    if (!batch.Finish() || !ok) return false;
    for (size_t i : changed) m_stored[i] = this->*kNumbers[i].field;
    return true;
}

int Settings::ThumbnailSize() const {
    for (int size : kThumbnailSizes)
        if (thumbnailSize == size) return size;
    return kMediumThumbnails;
}

bool Settings::ChangedSinceLoad() const {
    if (!m_asLoaded) return true;
    for (size_t i = 0; i < std::size(kNumbers); ++i)
        if ((*m_asLoaded)[i] != this->*kNumbers[i].field) return true;
    return false;
}

int Settings::MaxPictureWidth() const {
    switch (rescaleType) {
        case 1:
            return 320;
        case 2:
            return 640;
        case 3:
            return 800;
        case 4:
            return 1024;
        default:
            return 65535;
    }
}

int Settings::MaxPictureHeight() const {
    switch (rescaleType) {
        case 1:
            return 240;
        case 2:
            return 480;
        case 3:
            return 600;
        case 4:
            return 768;
        default:
            return 65535;
    }
}
