#include "album/SharedThumbnailCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "album/ThumbnailEntry.h"
#include "core/Image.h"
#include "core/colour/ColourTransform.h"
#include "platform/fs/HostFiles.h"
#include "platform/fs/XdgFolders.h"

namespace {

// Marks the entries of ours, whose texts are the picture's.
const char* const kVersion = "1";

// An entry of a folder's size is at most its pixels' bytes; more is no thumbnail.
size_t MaxEntryBytes(int edge) {
    return std::max(size_t(1) << 20, size_t(edge) * size_t(edge) * 4 + (size_t(64) << 10));
}

const char* MimeTypeOf(const QString& type) {
    static const struct {
        const char* type;
        const char* mime;
    } kTypes[] = {{"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"}, {"tif", "image/tiff"}, {"tiff", "image/tiff"},
                  {"png", "image/png"},  {"gif", "image/gif"},   {"bmp", "image/bmp"},  {"heic", "image/heif"},
                  {"heif", "image/heif"}, {"avif", "image/avif"}, {"jxl", "image/jxl"}, {"webp", "image/webp"}};
    for (const auto& t : kTypes)
        if (type.compare(QLatin1String(t.type), Qt::CaseInsensitive) == 0) return t.mime;
    return nullptr;
}

}  // namespace

SharedThumbnailCache::SharedThumbnailCache(std::string base) : m_base(std::move(base)) {}

std::string SharedThumbnailCache::DefaultBase() {
    const std::string base = platform::fs::xdg::CacheHome();
    return base.empty() ? std::string() : base + "/thumbnails";
}

int SharedThumbnailCache::FolderEdge(int box) {
    for (int edge = 128; edge <= kLargestEdge; edge *= 2)
        if (box <= edge) return edge;
    return 0;
}

const char* SharedThumbnailCache::FolderName(int edge) {
    switch (edge) {
        case 128:
            return "normal";
        case 256:
            return "large";
        case 512:
            return "x-large";
        case 1024:
            return "xx-large";
        default:
            return "";
    }
}

std::string SharedThumbnailCache::FolderFor(int edge) const {
    return m_base + "/" + FolderName(edge);
}

bool SharedThumbnailCache::Load(Image& made, int box) const {
    const int first = FolderEdge(box);
    if (!Enabled() || box < 1 || first == 0) return false;
    thumbentry::FileStamp stamp;
    if (!thumbentry::StampOf(made, stamp)) return false;
    const std::string name = thumbentry::EntryName(stamp.uri);
    for (int edge = first; edge <= kLargestEdge; edge *= 2) {
        ThumbnailPng entry;
        if (!thumbentry::ReadEntry(FolderFor(edge) + "/" + name, MaxEntryBytes(edge), edge, entry) ||
            !thumbentry::NamesFile(entry, stamp, false))
            continue;
        int width = 0, height = 0;
        if (thumbentry::VersionOf(entry) != QLatin1String(kVersion) && made.ReadHeader()) {
            width = made.m_pixels->sourceWidth;
            height = made.m_pixels->sourceHeight;
        } else {
            thumbentry::SourceSizeOf(entry, width, height);
        }
        // Large enough when it reaches the box, or the picture's own size (never enlarged).
        const int longest = std::max(entry.Width(), entry.Height());
        if (longest + 1 < std::min(box, std::max(width, height))) continue;
        if (!thumbentry::TakeEntry(entry, width, height, stamp, made)) continue;
        made.FitThumbnail(box);
        made.m_thumbnailBox = uint16_t(box);
        if (auto toScreen = colour::SrgbToDisplay()) toScreen->Apply(*made.m_pixels->thumbBitmap);
        return true;
    }
    return false;
}

bool SharedThumbnailCache::Store(const Image& made, int box) const {
    const int edge = FolderEdge(box);
    const PixelBuffer& px = *made.m_pixels;
    if (!Enabled() || edge == 0 || !made.m_thumbnailLoaded || !px.thumbBitmap ||
        std::max(px.thumbWidth, px.thumbHeight) > edge)
        return false;
    thumbentry::FileStamp stamp;
    const std::string folder = FolderFor(edge);
    if (!thumbentry::StampOf(made, stamp) || !thumbentry::MakePrivateFolder(folder)) return false;
    const QByteArray png = thumbentry::EncodeEntry(made, stamp, kVersion, MimeTypeOf(made.m_type));
    if (png.isEmpty()) return false;
    const std::string target = folder + "/" + thumbentry::EntryName(stamp.uri);
    namespace host = platform::fs::host;
    // Readers see the old entry or the new one, never a part; a temporary a killed writer left is
    // swept by Trim().
    std::string temp;
    const int fd = host::CreateTempBeside(target, temp);
    if (fd < 0) return false;
    const bool stored = host::WriteAll(fd, png.constData(), size_t(png.size())) &&
                        ::rename(temp.c_str(), target.c_str()) == 0;
    if (!stored) ::unlink(temp.c_str());
    ::close(fd);
    return stored;
}

void SharedThumbnailCache::Trim() const {
    if (!Enabled()) return;
    for (int edge = 128; edge <= kLargestEdge; edge *= 2) platform::fs::host::SweepStaleTemps(FolderFor(edge));
}
