#include "album/PictureExistence.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <string>
#include <unordered_map>

#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"

namespace fs = platform::fs;

namespace {

// Reading a folder pays off only for many pictures, and only while the folder is not much larger
// than the pictures asked about.
constexpr size_t kListFrom = 64;
constexpr size_t kListedPerPicture = 16;

bool AskPlatform(const Image& picture) {
    return fs::GetAttributes(fs::JoinPath(picture.m_folder, picture.m_name)) != fs::kInvalidAttributes;
}

// Names the path mapping takes as they are: one component, nothing it skips, rejects or climbs.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// In the root (a folder without a component) the storage-card names map elsewhere.
bool HasComponent(const QString& folder) {
    for (QChar c : folder) {
        if (c != QLatin1Char('\\')) return true;
    }
    return false;
}

// The name as the path mapping spells it on the host, into a buffer that is used again.
void ToUtf8(const QString& text, std::string& out) {
    out.clear();
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            out = text.toStdString();
            return;
        }
        out.push_back(char(c.unicode()));
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The entries of the folder and their types, or false when it cannot be read or is too large.
bool ReadFolder(int folder, size_t limit, std::unordered_map<std::string, unsigned char>& entries) {
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    while (dirent* d = ::readdir(dir)) {
        if (entries.size() >= limit) {
            ok = false;
            break;
        }
        entries.emplace(d->d_name, d->d_type);
    }
    ::closedir(dir);
    return ok;
}

void CheckFolder(const QString& folder, const std::vector<Image*>& pictures) {
    std::string host;
    if (!HasComponent(folder) || !fs::ToHostPath(folder, host)) {
        for (Image* p : pictures) p->m_exists = AskPlatform(*p);
        return;
    }
    const Descriptor dir(::open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        for (Image* p : pictures) p->m_exists = AskPlatform(*p);
        return;
    }
    // A listing answers for stat only where the folder may be searched too.
    struct stat st;
    std::string name;
    std::unordered_map<std::string, unsigned char> entries;
    const bool listed = pictures.size() >= kListFrom && ::fstatat(dir.get(), ".", &st, 0) == 0 &&
                        ReadFolder(dir.get(), pictures.size() * kListedPerPicture, entries);
    for (Image* p : pictures) {
        if (!IsPlainName(p->m_name)) {
            p->m_exists = AskPlatform(*p);
            continue;
        }
        ToUtf8(p->m_name, name);
        if (listed) {
            const auto it = entries.find(name);
            if (it == entries.end()) {
                p->m_exists = false;
                continue;
            }
            // A link may dangle; only the lookup itself can tell.
            if (it->second != DT_LNK && it->second != DT_UNKNOWN) {
                p->m_exists = true;
                continue;
            }
        }
        p->m_exists = ::fstatat(dir.get(), name.c_str(), &st, 0) == 0;
    }
}

}  // namespace

void RefreshPictureExistence(const std::vector<std::unique_ptr<Image>>& pictures) {
    QHash<QString, std::vector<Image*>> byFolder;
    std::vector<QString> order;  // folders in the order they first appear
    for (const auto& picture : pictures) {
        auto it = byFolder.find(picture->m_folder);
        if (it == byFolder.end()) {
            it = byFolder.insert(picture->m_folder, {});
            order.push_back(picture->m_folder);
        }
        it->push_back(picture.get());
    }
    for (const QString& folder : order) CheckFolder(folder, byFolder[folder]);
}
