#include "album/ThumbnailCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "album/ThumbnailEntry.h"
#include "core/Image.h"
#include "platform/fs/HostFiles.h"
#include "platform/fs/XdgFolders.h"

namespace {

// Raised whenever the thumbnails the decoders make change, so older entries are made again.
const char* const kVersion = "1";
// A 50-pixel thumbnail is a few KiB; anything far larger than the box's pixels is no entry of ours.
size_t MaxEntryBytes(int box) {
    return std::max(size_t(1) << 20, size_t(box) * size_t(box) * 4 + (size_t(64) << 10));
}

}  // namespace

ThumbnailCache::ThumbnailCache(std::string folder, uint64_t capBytes)
    : m_folder(std::move(folder)), m_cap(capBytes) {}

std::string ThumbnailCache::DefaultFolder() {
    // An empty base has to stay empty, because with the suffix it would name a folder in the root
    // instead of turning the cache off.
    const std::string base = platform::fs::xdg::CacheHome();
    return base.empty() ? std::string() : base + "/orvanel/thumbnails";
}

std::string ThumbnailCache::EntryPath(const std::string& uri, int box) const {
    std::string name = thumbentry::EntryName(QByteArray::fromStdString(uri));
    // The device's box keeps the names its entries always had.
    if (box != Image::kThumbnailBox) name.insert(name.size() - 4, "-" + std::to_string(box));
    return m_folder + "/" + name;
}

bool ThumbnailCache::ChunksFit(const std::string& png) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (png.size() < 8 || png.compare(0, 8, kSignature, 8) != 0) return false;
    for (size_t at = 8; at < png.size();) {
        if (png.size() - at < 12) return false;
        const auto* p = reinterpret_cast<const uint8_t*>(png.data() + at);
        const uint64_t length = uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | p[3];
        if (length > png.size() - at - 12) return false;
        if (std::memcmp(p + 4, "IEND", 4) == 0) return true;
        at += 12 + size_t(length);
    }
    return false;
}

bool ThumbnailCache::Load(Image& made, int box) const {
    if (m_folder.empty() || box < 1) return false;
    thumbentry::FileStamp stamp;
    if (!thumbentry::StampOf(made, stamp)) return false;
    // An entry larger than a thumbnail is no entry of ours: refused, and made again.
    ThumbnailPng image;
    if (!thumbentry::ReadEntry(EntryPath(stamp.uri.toStdString(), box), MaxEntryBytes(box), box, image))
        return false;
    if (thumbentry::VersionOf(image) != QLatin1String(kVersion) || !thumbentry::NamesFile(image, stamp, true))
        return false;
    int sourceWidth = 0, sourceHeight = 0;
    thumbentry::SourceSizeOf(image, sourceWidth, sourceHeight);
    if (!thumbentry::TakeEntry(image, sourceWidth, sourceHeight, stamp, made)) return false;
    made.m_thumbnailBox = uint16_t(std::min(box, 65535));
    return true;
}

void ThumbnailCache::Store(const Image& made, int box) const {
    const PixelBuffer& px = *made.m_pixels;
    if (m_folder.empty() || box < 1 || !made.m_thumbnailLoaded || !px.thumbBitmap) return;
    thumbentry::FileStamp stamp;
    if (!thumbentry::StampOf(made, stamp) || !thumbentry::MakePrivateFolder(m_folder)) return;
    const QByteArray png = thumbentry::EncodeEntry(made, stamp, kVersion);
    if (png.isEmpty()) return;
    const std::string target = EntryPath(stamp.uri.toStdString(), box);
    namespace host = platform::fs::host;
    // Without a name until it is complete, so a writer killed meanwhile leaves nothing; a cache entry
    // may be missing for a moment, so an old one is simply removed first.
    if (const int fd = host::CreateUnnamedTempBeside(target); fd >= 0) {
        if (host::WriteAll(fd, png.constData(), size_t(png.size()))) {
            ::unlink(target.c_str());
            const std::string self = "/proc/self/fd/" + std::to_string(fd);
            ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW);
        }
        ::close(fd);
        return;
    }
    // Elsewhere a named one, locked while it is written, which Trim() removes once its writer is gone.
    std::string temp;
    const int fd = host::CreateTempBeside(target, temp);
    if (fd < 0) return;
    const bool written = host::WriteAll(fd, png.constData(), size_t(png.size()));
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) ::unlink(temp.c_str());
    ::close(fd);
}

namespace {

// "<md5>.png.tmp-XXXXXX": what an earlier version left when it was killed while storing, unlocked.
bool IsUnlockedTempName(const std::string& name) {
    const size_t marker = name.rfind(".png.tmp-");
    return marker != std::string::npos && name.size() == marker + 9 + 6 && name[0] != '.';
}

}  // namespace

void ThumbnailCache::Trim() const {
    if (m_folder.empty()) return;
    // Temporary files of writers that are gone are removed first; live ones count towards the cap.
    platform::fs::host::SweepStaleTemps(m_folder);
    const time_t now = ::time(nullptr);
    DIR* dir = ::opendir(m_folder.c_str());
    if (!dir) return;
    struct Entry {
        std::string path;
        time_t mtime;
        uint64_t size;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    while (dirent* d = ::readdir(dir)) {
        const std::string name = d->d_name;
        const bool entry = name.size() >= 5 && name.compare(name.size() - 4, 4, ".png") == 0;
        const bool unlockedTemp = IsUnlockedTempName(name);
        if (!entry && !unlockedTemp && !platform::fs::host::IsTempName(name)) continue;
        const std::string path = m_folder + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        // Such a writer takes well under a minute; one older than that is gone.
        if (unlockedTemp && now - st.st_mtime > 60 && ::unlink(path.c_str()) == 0) continue;
        total += uint64_t(st.st_size);
        if (entry) entries.push_back({path, st.st_mtime, uint64_t(st.st_size)});
    }
    ::closedir(dir);
    if (total <= m_cap) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.mtime < b.mtime; });
    // Down to three quarters, so the next few stores do not trim again.
    for (const Entry& e : entries) {
        if (total <= m_cap / 4 * 3) break;
        if (::unlink(e.path.c_str()) == 0) total -= e.size;
    }
}
