#include "album/PictureExistence.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QHash>
#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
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
// Below this many pictures one thread checks all folders; more than kMaxThreads only queue on one disk.
constexpr size_t kThreadsFrom = 4096;
constexpr int kMaxThreads = 4;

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

// The names of a folder's entries with their types, kept in one buffer.
class FolderListing {
public:
    // False when the folder cannot be read or holds more than `limit` entries.
    bool Read(int folder, size_t limit) {
        const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return false;
        }
        std::vector<std::pair<size_t, unsigned char>> starts;
        bool ok = true;
        while (dirent* d = ::readdir(dir)) {
            if (starts.size() >= limit) {
                ok = false;
                break;
            }
            starts.emplace_back(m_names.size(), d->d_type);
            m_names.append(d->d_name);
            m_names.push_back('\0');
        }
        ::closedir(dir);
        if (!ok) return false;
        m_types.reserve(starts.size());
        for (const auto& [start, type] : starts)
            m_types.emplace(std::string_view(m_names.data() + start), type);
        return true;
    }
    // The entry's type, or -1 when there is no such entry.
    int TypeOf(const std::string& name) const {
        const auto it = m_types.find(std::string_view(name));
        return it == m_types.end() ? -1 : it->second;
    }

private:
    std::string m_names;
    std::unordered_map<std::string_view, unsigned char> m_types;
};

// Records that name the same file get one answer: an album of a million references to one picture
// costs one look-up, not a million.
template <typename Ask>
void AnswerOnceEach(const std::vector<Image*>& pictures, const Ask& ask) {
    QHash<QString, bool> answers;
    for (Image* p : pictures) {
        const auto known = answers.constFind(p->m_name);
        p->m_exists = known != answers.cend() ? *known : ask(*p);
        if (known == answers.cend()) answers.insert(p->m_name, p->m_exists);
    }
}

void AskPlatformOnce(const std::vector<Image*>& pictures) {
    AnswerOnceEach(pictures, AskPlatform);
}

void CheckFolder(const QString& folder, const std::vector<Image*>& pictures) {
    std::string host;
    if (!HasComponent(folder) || !fs::ToHostPath(folder, host)) {
        AskPlatformOnce(pictures);
        return;
    }
    const Descriptor dir(::open(host.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        AskPlatformOnce(pictures);
        return;
    }
    // A listing answers for stat only where the folder may be searched too.
    struct stat st;
    std::string name;
    FolderListing listing;
    const bool listed = pictures.size() >= kListFrom && ::fstatat(dir.get(), ".", &st, 0) == 0 &&
                        listing.Read(dir.get(), pictures.size() * kListedPerPicture);
    AnswerOnceEach(pictures, [&](const Image& p) {
        if (!IsPlainName(p.m_name)) return AskPlatform(p);
        ToUtf8(p.m_name, name);
        if (listed) {
            const int type = listing.TypeOf(name);
            if (type < 0) return false;
            // A link may dangle; only the lookup itself can tell.
            if (type != DT_LNK && type != DT_UNKNOWN) return true;
        }
        return ::fstatat(dir.get(), name.c_str(), &st, 0) == 0;
    });
}

}  // namespace

void RefreshPictureExistence(const std::vector<std::unique_ptr<Image>>& pictures) {
    QHash<QString, std::vector<Image*>> byFolder;
    std::vector<QString> order;  // folders in the order they first appear
    std::vector<Image*>* group = nullptr;
    const QChar* groupFolder = nullptr;
    for (const auto& picture : pictures) {
        // Neighbours usually share one folder text; skip hashing it again.
        if (!group || picture->m_folder.constData() != groupFolder) {
            auto it = byFolder.find(picture->m_folder);
            if (it == byFolder.end()) {
                it = byFolder.insert(picture->m_folder, {});
                order.push_back(picture->m_folder);
            }
            group = &*it;
            groupFolder = picture->m_folder.constData();
        }
        group->push_back(picture.get());
    }
    std::vector<const std::vector<Image*>*> groups;
    groups.reserve(order.size());
    for (const QString& folder : order) groups.push_back(&byFolder[folder]);
    // Folders are independent and the checks mostly wait on the file system: a big album spreads them
    // over a few threads, each record written by one of them only.
    const int threads = pictures.size() >= kThreadsFrom && order.size() > 1
                            ? std::clamp(int(std::thread::hardware_concurrency()), 1, kMaxThreads)
                            : 1;
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < order.size();) CheckFolder(order[i], *groups[i]);
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
}
