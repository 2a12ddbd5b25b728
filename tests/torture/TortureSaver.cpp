// orvanel-torture KIND TARGET [GENERATION]
//   Without GENERATION: saves TARGET over and over, alternating the two contents of KIND, until killed;
//   prints "ready" once the first save is in place. With GENERATION (0 or 1): saves that content once,
//   for the script to compare with.
// KIND: jpeg, tiff or bmp (a picture through its writer), album, or store (the settings store, a large
// value in it). Saves go through the program's own code, so a kill can land anywhere in them.
//
// orvanel-torture move A B [0]
//   Moves the file at A to B (or back, wherever it is) over and over until killed, printing "ready"
//   after the first move; with 0, once. A and B are meant to be on two file systems.
//
// orvanel-torture thumbnails CACHE FOLDER [0|check]
//   Stores the thumbnail of FOLDER/p0.jpg as the cache entry of every FOLDER/p*.jpg, over and over
//   until killed; with 0, one round and a trim of the cache; with check, prints how many entries are
//   there but do not load (torn).
//
// orvanel-torture shared-thumbnails BASE FOLDER [0|check]
//   The same for the desktop's shared thumbnail cache below BASE, its 128-pixel "normal" entries.
//
// orvanel-torture store-keys STORE N | store-set STORE | store-check STORE N
//   Writes N values k0.. into the settings store STORE; sets one value of its own over and over until
//   killed (an instance that keeps changing an option); prints how many of k0.. are in neither STORE
//   nor a STORE.bad-* copy, then how many .bad-* copies there are ("torn" when STORE does not parse).
//
// orvanel-torture inplace STORE ROUNDS N
//   Rewrites STORE in place ROUNDS times with the text it held at the start, in pieces of whole lines
//   with pauses and without the store's lock, as an editor or a script might; after each rewrite
//   counts the values k0.. lost as store-check does, and prints the most lost at once.
//
// orvanel-torture silent PROGRAM N TEXT
//   Opens N connections to PROGRAM's hand-over channel that never say anything, then hands TEXT over
//   and prints how many milliseconds the answer took.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <algorithm>
#include <memory>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "album/OvViewDoc.h"
#include "album/SharedThumbnailCache.h"
#include "album/ThumbnailCache.h"
#include "core/Image.h"
#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "platform/gdi/Bitmap.h"
#include "platform/qt/SingleInstance.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/StoreFile.h"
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

void Ready() {
    static bool told = false;
    if (told) return;
    std::puts("ready");
    std::fflush(stdout);
    told = true;
}

int Moves(const std::string& a, const std::string& b, bool once) {
    for (;;) {
        const bool atA = ::access(a.c_str(), F_OK) == 0;
        if (!platform::fs::MoveFile(DevicePath(atA ? a : b), DevicePath(atA ? b : a))) {
            std::fprintf(stderr, "orvanel-torture: %s\n", platform::LastErrorText().toUtf8().constData());
            return 1;
        }
        if (once) return 0;
        Ready();
    }
}

std::vector<std::unique_ptr<Image>> CacheRecords(const std::string& folder) {
    std::vector<std::unique_ptr<Image>> records;
    for (int i = 0;; ++i) {
        const std::string name = "p" + std::to_string(i) + ".jpg";
        if (::access((folder + "/" + name).c_str(), F_OK) != 0) break;
        records.push_back(Image::CreateForFile(QString::fromStdString(name), DevicePath(folder), QStringLiteral("jpg")));
    }
    return records;
}

// The album's own cache, or with `shared` the desktop's: one way to load, store and trim for both.
struct CacheUnderTest {
    ThumbnailCache own;
    SharedThumbnailCache shared;
    bool isShared;
    int box() const { return isShared ? SharedThumbnailCache::FolderEdge(1) : Image::kThumbnailBox; }
    std::string entries() const { return isShared ? shared.FolderFor(box()) : own.Folder(); }
    bool Load(Image& record) const { return isShared ? shared.Load(record, box()) : own.Load(record); }
    void Store(const Image& record) const {
        if (isShared)
            shared.Store(record, box());
        else
            own.Store(record);
    }
    void Trim() const { isShared ? shared.Trim() : own.Trim(); }
};

int Thumbnails(const std::string& cacheFolder, const std::string& folder, const char* mode, bool shared) {
    const CacheUnderTest cache{ThumbnailCache(shared ? std::string() : cacheFolder, ThumbnailCache::kDefaultCap),
                               SharedThumbnailCache(shared ? cacheFolder : std::string()), shared};
    std::vector<std::unique_ptr<Image>> records = CacheRecords(folder);
    if (records.empty()) return 2;
    // The shared cache keeps sRGB pixels for its folder's size.
    records[0]->m_thumbnailInSrgb = shared;
    if (!records[0]->LoadThumbnail(cache.box())) return 2;
    for (auto& r : records) r->ShareThumbnail(*records[0]);
    if (mode && std::strcmp(mode, "check") == 0) {
        // Every record has an entry of its own: entries there that do not load are torn (one that is
        // missing is only a later miss).
        qsizetype loaded = 0;
        for (const auto& r : records) {
            auto fresh = Image::CreateForFile(r->m_name, r->m_folder, r->m_type);
            if (cache.Load(*fresh)) ++loaded;
        }
        const qsizetype entries =
            QDir(QString::fromStdString(cache.entries())).entryList({QStringLiteral("*.png")}, QDir::Files).size();
        std::printf("%lld\n", static_cast<long long>(entries - loaded));
        return 0;
    }
    for (;;) {
        for (const auto& r : records) cache.Store(*r);
        if (mode) {
            cache.Trim();
            return 0;
        }
        Ready();
    }
}

const QString kTortureKey = QStringLiteral("Software\\Torture");

int StoreKeys(const std::string& store, int count) {
    ::setenv("ORVANEL_REGISTRY", store.c_str(), 1);
    platform::registry::store::Batch batch;
    platform::registry::Key key;
    if (!key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, kTortureKey)) return 1;
    for (int i = 0; i < count; ++i)
        if (!key.SetNumber(QStringLiteral("k%1").arg(i), uint32_t(i))) return 1;
    return batch.Finish() ? 0 : 1;
}

int StoreSet(const std::string& store) {
    ::setenv("ORVANEL_REGISTRY", store.c_str(), 1);
    platform::registry::Key key;
    if (!key.Create(platform::registry::Root::HKEY_LOCAL_MACHINE, kTortureKey)) return 1;
    for (uint32_t i = 0;; ++i) {
        uint32_t ignored;
        key.QueryNumber(QStringLiteral("k0"), ignored);
        key.SetNumber(QStringLiteral("mine"), i);
        Ready();
        ::usleep(2000);
    }
}

bool ReadTree(const std::string& path, platform::registry::RegTree& tree) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) && platform::registry::ParseRegistry(file.readAll(), tree);
}

struct StoreCount {
    int lost = 0;     // of k0.., in neither the store nor a .bad- copy
    qsizetype copies = 0;
    bool whole = false;  // the store parses
};

StoreCount CountStore(const std::string& store, int count) {
    StoreCount result;
    std::vector<platform::registry::RegTree> trees(1);
    result.whole = ReadTree(store, trees[0]);
    const QFileInfo info(QString::fromStdString(store));
    const QStringList bad = info.dir().entryList({info.fileName() + QStringLiteral(".bad-*")}, QDir::Files);
    result.copies = bad.size();
    for (const QString& name : bad) {
        trees.emplace_back();
        ReadTree(info.dir().filePath(name).toStdString(), trees.back());
    }
    const QStringList parts = kTortureKey.split(QLatin1Char('\\'));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("k%1").arg(i);
        bool found = false;
        for (const auto& tree : trees) {
            const auto* key = tree.Find(platform::registry::Root::HKEY_LOCAL_MACHINE, parts);
            found = found || (key && key->Value(name));
        }
        result.lost += found ? 0 : 1;
    }
    return result;
}

int StoreCheck(const std::string& store, int count) {
    const StoreCount c = CountStore(store, count);
    std::printf("%d %lld %s\n", c.lost, static_cast<long long>(c.copies), c.whole ? "whole" : "torn");
    return 0;
}

// Looks after every rewrite: once the writer has closed the file its text is whole wherever that file
// now is, so a value missing then was lost by a replacement that kept no copy.
int InPlace(const std::string& store, int rounds, int count) {
    QFile original(QString::fromStdString(store));
    if (!original.open(QIODevice::ReadOnly)) return 1;
    const QByteArray text = original.readAll();
    original.close();
    constexpr qsizetype kPiece = 4096;
    int lost = 0;
    for (int r = 0; r < rounds; ++r) {
        const int fd = ::open(store.c_str(), O_WRONLY | O_TRUNC | O_CREAT, 0600);
        if (fd < 0) return 1;
        // Pieces end at line ends, as a writer of lines leaves them: a half-written file then
        // parses, with fewer values.
        for (qsizetype at = 0; at < text.size();) {
            qsizetype end = text.lastIndexOf('\n', std::min(at + kPiece, text.size()) - 1) + 1;
            if (end <= at) end = std::min(at + kPiece, text.size());
            if (::write(fd, text.constData() + at, size_t(end - at)) != end - at) return 1;
            at = end;
            ::usleep(300);
        }
        ::close(fd);
        lost = std::max(lost, CountStore(store, count).lost);
        ::usleep(5000);
    }
    std::printf("%d\n", lost);
    return 0;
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
        std::fputs("usage: orvanel-torture jpeg|tiff|bmp|album|store TARGET [0|1] (others: see the source)\n", stderr);
        return 2;
    }
    if (std::strcmp(argv[1], "silent") == 0 && argc == 5)
        return HandOverBesideSilentPeers(argv[2], std::atoi(argv[3]), argv[4]);
    platform::fs::Configure(platform::fs::DeviceConfig{});
    platform::ui::ScriptedUi ui;
    platform::ui::SetUi(&ui);
    const std::string kind = argv[1], target = argv[2];
    if (kind == "move" && argc >= 4) return Moves(target, argv[3], argc > 4);
    if ((kind == "thumbnails" || kind == "shared-thumbnails") && argc >= 4)
        return Thumbnails(target, argv[3], argc > 4 ? argv[4] : nullptr, kind == "shared-thumbnails");
    if (kind == "store-keys" && argc == 4) return StoreKeys(target, std::atoi(argv[3]));
    if (kind == "store-set") return StoreSet(target);
    if (kind == "store-check" && argc == 4) return StoreCheck(target, std::atoi(argv[3]));
    if (kind == "inplace" && argc == 5) return InPlace(target, std::atoi(argv[3]), std::atoi(argv[4]));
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
        Ready();
    }
}
