#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "platform/fs/HostFiles.h"
#include "platform/fs/XdgFolders.h"

#include "platform/fs/DevicePaths.h"
#include "platform/registry/RegistryFile.h"

namespace platform::registry {

namespace {

// The installer of the device wrote the program's folder here; the store answers for it instead.
const QString kSettingsKey = QStringLiteral("Software\\Belvaresco Digital\\Belvaresco View");
const QString kInstallPath = QStringLiteral("InstallPath");

constexpr uint32_t kMaxValueNameChars = 16383;
// A writer holds the lock for one read-modify-write; waiting longer than this means it is stuck.
constexpr int kLockAttempts = 2000;
constexpr useconds_t kLockPauseMicros = 5000;

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder and its missing parents, private to the user.
bool EnsureFolder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = FolderOf(folder);
    if (parent != folder && !EnsureFolder(parent)) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

class StoreLock {
public:
    ~StoreLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    bool Acquire(const std::string& storePath) {
        const std::string lockPath = storePath + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ < 0) return false;
        for (int i = 0; i < kLockAttempts; ++i) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            ::usleep(kLockPauseMicros);
        }
        ::close(fd_);
        fd_ = -1;
        return false;
    }

private:
    int fd_ = -1;
};

enum class ReadResult { Ok, Missing, TooLarge, Failed };

ReadResult ReadStoreFile(const std::string& path, QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Failed;
    struct stat st;
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result = ReadResult::Failed;
    } else if (st.st_size > kMaxFileBytes) {
        result = ReadResult::TooLarge;
    } else {
        bytes.clear();
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            bytes.append(chunk, n);
            if (bytes.size() > kMaxFileBytes) {
                result = ReadResult::TooLarge;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

// Keeps an unreadable store for the user to look at, under a name no other file has. When it cannot be
// kept it stays where it is: the store then reads as empty and refuses writes, but nothing is lost.
bool MoveAside(const std::string& path) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm tm;
    ::gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    for (int n = 1; n <= 100; ++n) {
        std::string target = path + ".bad-" + stamp;
        if (n > 1) target += "-" + std::to_string(n);
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return false;
        // A file system without the flag: looking first leaves a small window, which the lock covers
        // for everything but another program.
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0) continue;
        return ::rename(path.c_str(), target.c_str()) == 0;
    }
    return false;
}

// Reads the store. A missing file is an empty store; a file that is not a store is moved aside, which
// needs the lock, so an unlocked reader takes it first and looks again.
bool LoadStore(const std::string& path, RegTree& tree, bool locked) {
    QByteArray bytes;
    const ReadResult read = ReadStoreFile(path, bytes);
    tree = RegTree{};
    if (read == ReadResult::Missing) return true;
    if (read == ReadResult::Failed) return false;
    if (read == ReadResult::Ok && ParseRegistry(bytes, tree)) return true;
    if (locked) return MoveAside(path);
    // A reader sees an unusable store as empty; a writer will mend it or fail.
    StoreLock lock;
    if (lock.Acquire(path)) LoadStore(path, tree, true);
    return true;
}

bool WriteAll(int fd, const QByteArray& bytes) {
    return fs::host::WriteAll(fd, bytes.constData(), size_t(bytes.size()));
}

// Temporary file beside the store, then a rename over it: readers see the old or the new store, never
// a half-written one. A symlinked store is replaced by a file, so nothing outside its folder changes.
bool WriteStore(const std::string& path, const RegTree& tree) {
    const std::string folder = FolderOf(path);
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string temp = folder + "/." + name + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, FormatRegistry(tree)) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

enum class Change { Failed, Unchanged, Changed };

// One read-modify-write under the lock; an unchanged store is not rewritten.
bool UpdateStore(const std::function<Change(RegTree&)>& change) {
    const std::string path = StorePath();
    if (path.empty() || !EnsureFolder(FolderOf(path))) return false;
    StoreLock lock;
    if (!lock.Acquire(path)) return false;
    RegTree tree;
    if (!LoadStore(path, tree, true)) return false;
    switch (change(tree)) {
        case Change::Failed:
            return false;
        case Change::Unchanged:
            return true;
        case Change::Changed:
            break;
    }
    return WriteStore(path, tree);
}

bool LoadCurrent(RegTree& tree) {
    const std::string path = StorePath();
    return !path.empty() && LoadStore(path, tree, false);
}

bool IsSettingsKey(Root root, const QStringList& parts) {
    return root == Root::HKEY_LOCAL_MACHINE &&
           parts.join(QLatin1Char('\\')).compare(kSettingsKey, Qt::CaseInsensitive) == 0;
}

// The device path of the folder that holds the running program; the root folder is the empty text.
bool InstallFolder(QString& folder) {
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return false;
    exe[n] = '\0';
    QString device;
    if (!fs::ToDevicePath(FolderOf(exe), device)) return false;
    folder = device == QLatin1String("\\") ? QString() : device;
    return true;
}

QByteArray Utf16Bytes(const QString& text) {
    QByteArray out;
    out.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        out.append(char(c.unicode() & 0xff));
        out.append(char(c.unicode() >> 8));
    }
    out.append(2, '\0');
    return out;
}

// A string's bytes end at its first zero character or at the end of the data.
QString FromUtf16Bytes(const unsigned char* bytes, uint32_t size) {
    QString text;
    for (uint32_t i = 0; i + 1 < size; i += 2) {
        const char16_t unit = char16_t(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0) break;
        text += QChar(unit);
    }
    return text;
}

uint32_t FromLittleEndian(const unsigned char* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

QByteArray Encode(const RegValue& value) {
    if (value.type == ValueType::String) return Utf16Bytes(value.text);
    const uint32_t v = value.number;
    const char bytes[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char(v >> 24)};
    return QByteArray(bytes, 4);
}

bool SameValue(const RegValue& a, const RegValue& b) {
    return a.type == b.type && (a.type == ValueType::Number ? a.number == b.number : a.text == b.text);
}

}  // namespace

std::string StorePath() {
    if (const char* path = std::getenv("ORVANEL_REGISTRY"); path && *path) return path;
    const std::string config = fs::xdg::ConfigHome();
    if (config.empty()) return {};
    return config + "/orvanel/registry.reg";
}

Key::Key(Key&& other) noexcept
    : root_(other.root_), parts_(std::move(other.parts_)), open_(other.open_), writable_(other.writable_) {
    other.open_ = false;
}

Key& Key::operator=(Key&& other) noexcept {
    if (this != &other) {
        root_ = other.root_;
        parts_ = std::move(other.parts_);
        open_ = other.open_;
        writable_ = other.writable_;
        other.open_ = false;
    }
    return *this;
}

void Key::Close() {
    open_ = false;
    writable_ = false;
    parts_.clear();
}

bool Key::OpenPath(Root root, const QStringList& parts, bool create) {
    Close();
    if (create) {
        const bool ok = UpdateStore([&](RegTree& tree) {
            if (tree.Find(root, parts)) return Change::Unchanged;
            tree.Make(root, parts);
            return Change::Changed;
        });
        if (!ok) return false;
    } else {
        RegTree tree;
        if (!LoadCurrent(tree) || !tree.Find(root, parts)) return false;
    }
    root_ = root;
    parts_ = parts;
    open_ = true;
    writable_ = create;
    return true;
}

bool Key::Create(Root root, const QString& path) {
    QStringList parts;
    if (!SplitKeyPath(path, parts)) return false;
    return OpenPath(root, parts, true);
}

bool Key::Create(const Key& parent, const QString& subPath) {
    QStringList parts;
    if (!parent.open_ || !SplitKeyPath(subPath, parts) || parent.parts_.size() + parts.size() > kMaxKeyDepth)
        return false;
    const Root root = parent.root_;
    return OpenPath(root, parent.parts_ + parts, true);
}

bool Key::Open(Root root, const QString& path) {
    QStringList parts;
    if (!SplitKeyPath(path, parts)) return false;
    return OpenPath(root, parts, false);
}

bool Key::Open(const Key& parent, const QString& subPath) {
    QStringList parts;
    if (!parent.open_ || !SplitKeyPath(subPath, parts) || parent.parts_.size() + parts.size() > kMaxKeyDepth)
        return false;
    const Root root = parent.root_;
    return OpenPath(root, parent.parts_ + parts, false);
}

bool Key::QueryValue(const QString& name, ValueType* type, void* data, uint32_t* size) const {
    if (!open_ || !size) return false;
    RegTree tree;
    if (!LoadCurrent(tree)) return false;
    const RegKey* key = tree.Find(root_, parts_);
    if (!key) return false;  // removed since it was opened
    RegValue supplied;
    const RegValue* value = key->Value(name);
    if (!value && IsSettingsKey(root_, parts_) && name.compare(kInstallPath, Qt::CaseInsensitive) == 0 &&
        InstallFolder(supplied.text)) {
        supplied.type = ValueType::String;
        value = &supplied;
    }
    if (!value) return false;
    const QByteArray bytes = Encode(*value);
    const uint32_t needed = uint32_t(bytes.size());
    if (type) *type = value->type;
    if (!data) {
        *size = needed;
        return true;
    }
    if (*size < needed) {
        *size = needed;
        return false;
    }
    std::memcpy(data, bytes.constData(), needed);
    *size = needed;
    return true;
}

bool Key::SetValue(const QString& name, ValueType type, const void* data, uint32_t size) {
    if (!open_ || !writable_ || uint32_t(name.size()) > kMaxValueNameChars || size > kMaxValueBytes)
        return false;
    if (size > 0 && !data) return false;
    RegValue value;
    value.name = name;
    value.type = type;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (type == ValueType::Number) {
        if (size != 4) return false;
        value.number = FromLittleEndian(bytes);
    } else {
        value.text = FromUtf16Bytes(bytes, size);
    }
    return UpdateStore([&](RegTree& tree) {
        RegKey* key = tree.Find(root_, parts_);
        if (!key) return Change::Failed;
        if (RegValue* existing = key->Value(name)) {
            if (SameValue(*existing, value)) return Change::Unchanged;
            value.name = existing->name;
            *existing = value;
        } else {
            key->values.push_back(value);
        }
        return Change::Changed;
    });
}

bool Key::DeleteValue(const QString& name) {
    if (!open_ || !writable_) return false;
    return UpdateStore([&](RegTree& tree) {
        RegKey* key = tree.Find(root_, parts_);
        const RegValue* value = key ? key->Value(name) : nullptr;
        if (!value) return Change::Failed;
        key->values.erase(key->values.begin() + (value - key->values.data()));
        return Change::Changed;
    });
}

bool Key::QueryNumber(const QString& name, uint32_t& value) const {
    unsigned char bytes[4] = {};
    uint32_t size = sizeof bytes;
    ValueType type;
    if (!QueryValue(name, &type, bytes, &size) || type != ValueType::Number) return false;
    value = FromLittleEndian(bytes);
    return true;
}

bool Key::QueryString(const QString& name, QString& value, uint32_t maxBytes) const {
    // Never a null buffer: that would ask for the length alone.
    std::vector<unsigned char> bytes(std::max<uint32_t>(maxBytes, 1));
    uint32_t size = maxBytes;
    ValueType type;
    if (!QueryValue(name, &type, bytes.data(), &size) || type != ValueType::String) return false;
    value = FromUtf16Bytes(bytes.data(), size);
    return true;
}

bool Key::SetNumber(const QString& name, uint32_t value) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value & 0xff), static_cast<unsigned char>((value >> 8) & 0xff),
        static_cast<unsigned char>((value >> 16) & 0xff), static_cast<unsigned char>(value >> 24)};
    return SetValue(name, ValueType::Number, bytes, 4);
}

bool Key::SetString(const QString& name, const QString& value) {
    const QByteArray bytes = Utf16Bytes(value);
    if (uint64_t(bytes.size()) > kMaxValueBytes) return false;
    return SetValue(name, ValueType::String, bytes.constData(), uint32_t(bytes.size()));
}

bool DeleteKey(Root root, const QString& path) {
    QStringList parts;
    if (!SplitKeyPath(path, parts) || parts.isEmpty()) return false;
    const QString last = parts.takeLast();
    return UpdateStore([&](RegTree& tree) {
        RegKey* parent = tree.Find(root, parts);
        const RegKey* key = parent ? parent->Child(last) : nullptr;
        if (!key) return Change::Failed;
        parent->children.erase(parent->children.begin() + (key - parent->children.data()));
        return Change::Changed;
    });
}

}  // namespace platform::registry
