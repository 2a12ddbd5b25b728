// orvanel-torture KIND TARGET [GENERATION]
//   Without GENERATION: saves TARGET over and over, alternating the two contents of KIND, until killed;
//   prints "ready" once the first save is in place. With GENERATION (0 or 1): saves that content once,
//   for the script to compare with.
// KIND: jpeg, tiff or bmp (a picture through its writer), album, or store (the settings store, a large
// value in it). Saves go through the program's own code, so a kill can land anywhere in them.
//
// orvanel-torture silent PROGRAM N TEXT
//   Opens N connections to PROGRAM's hand-over channel that never say anything, then hands TEXT over
//   and prints how many milliseconds the answer took.
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <memory>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/gdi/Bitmap.h"
#include "platform/qt/SingleInstance.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ScriptedUi.h"

namespace {

QString DevicePath(const std::string& host) {
    QString device;
    if (!platform::fs::ToDevicePath(host, device)) {
        std::fprintf(stderr, "orvanel-torture: %s is not below the device root\n", host.c_str());
        std::exit(2);
    }
    return device;
}

bool SavePicture(const char* type, const std::string& target, int generation) {
    auto bitmap = platform::Bitmap::Create(640, 480);
    if (!bitmap) return false;
    uint8_t* bits = bitmap->Bits();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640 * 3; ++x)
            bits[size_t(y) * bitmap->Stride() + size_t(x)] = uint8_t(generation ? x * 7 + y : 255 - (x ^ y));
    auto picture = Image::CreateImageForType(QString::fromLatin1(type));
    const QString device = DevicePath(target);
    picture->SetLocation(platform::fs::NameOf(device), platform::fs::FolderOf(device));
    picture->SetType(QString::fromLatin1(type));
    picture->m_pixels->SetPicture(std::move(bitmap));
    picture->m_loaded = true;
    picture->m_exists = true;
    return picture->SavePicture();
}

bool SaveAlbum(const std::string& target, int generation) {
    COvViewDoc album;
    album.m_title = generation ? QStringLiteral("second") : QStringLiteral("first");
    // About 1.5 MB: big enough to be written in pieces while it is stored.
    for (int i = 0; i < 20000; ++i)
        album.GetPictures().push_back(
            Image::CreateForFile(QStringLiteral("p%1-%2.jpg").arg(i).arg(generation),
                                 QStringLiteral("\\Pictures\\Trip"), QStringLiteral("jpg")));
    return album.OnSaveDocument(DevicePath(target));
}

bool SaveStore(const std::string& target, int generation) {
    ::setenv("ORVANEL_REGISTRY", target.c_str(), 1);
    platform::registry::Key key;
    return key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Torture")) &&
           key.SetString(QStringLiteral("Data"), QString(200000, QChar(generation ? 'b' : 'a')));
}

bool Save(const std::string& kind, const std::string& target, int generation) {
    if (kind == "jpeg") return SavePicture("jpg", target, generation);
    if (kind == "tiff") return SavePicture("tif", target, generation);
    if (kind == "bmp") return SavePicture("bmp", target, generation);
    if (kind == "album") return SaveAlbum(target, generation);
    if (kind == "store") return SaveStore(target, generation);
    std::fprintf(stderr, "orvanel-torture: unknown kind %s\n", kind.c_str());
    std::exit(2);
}

int HandOverBesideSilentPeers(const char* program, int silentCount, const char* text) {
    const QString key = QFileInfo(QString::fromLocal8Bit(program)).canonicalFilePath();
    platform::SingleInstance channel(key);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < silentCount; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(channel.SocketPath());
        if (!silent.back()->waitForConnected(2000)) return 1;
    }
    QElapsedTimer timer;
    timer.start();
    QByteArray reply;
    if (!channel.Send(QByteArray("BelvarescoView\n") + text, &reply, 30000) || reply != "done") return 1;
    std::printf("%lld\n", static_cast<long long>(timer.elapsed()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: orvanel-torture jpeg|tiff|bmp|album|store TARGET [0|1]\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "silent") == 0 && argc == 5)
        return HandOverBesideSilentPeers(argv[2], std::atoi(argv[3]), argv[4]);
    platform::fs::Configure(platform::fs::DeviceConfig{});
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    const std::string kind = argv[1], target = argv[2];
    if (argc > 3) {
        if (Save(kind, target, std::atoi(argv[3]))) return 0;
        std::fprintf(stderr, "orvanel-torture: %s\n", platform::LastErrorText().toUtf8().constData());
        return 1;
    }
    for (int generation = 0;; generation ^= 1) {
        if (!Save(kind, target, generation)) {
            std::fprintf(stderr, "orvanel-torture: %s\n", platform::LastErrorText().toUtf8().constData());
            return 1;
        }
        static bool told = false;
        if (!told) {
            std::puts("ready");
            std::fflush(stdout);
            told = true;
        }
    }
}
