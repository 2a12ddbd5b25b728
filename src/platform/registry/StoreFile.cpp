#include "platform/registry/StoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <memory>

#include "platform/LastError.h"
#include "platform/Logging.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/HostFiles.h"

namespace platform::registry::store {

namespace {

// A writer holds the lock for one read-modify-write; waiting longer than this means it is stuck.
constexpr int kLockAttempts = 2000;
constexpr useconds_t kLockPauseMicros = 5000;

// Creates the folder and its missing parents, private to the user.
bool EnsureFolder(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = fs::host::FolderPart(folder);
    if (parent != folder && !EnsureFolder(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) return true;
    SetLastErrorFromErrno(errno);
    return false;
}

class StoreLock {
public:
    ~StoreLock() { Release(); }
    bool Acquire(const std::string& storePath) {
        const std::string lockPath = storePath + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        // A store that cannot be locked cannot be written: say why (a read-only disk, no permission).
        if (fd_ < 0) {
            SetLastErrorFromErrno(errno);
            return false;
        }
        for (int i = 0; i < kLockAttempts; ++i) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
            if (errno != EWOULDBLOCK && errno != EINTR) break;
            ::usleep(kLockPauseMicros);
        }
        SetLastErrorFromErrno(errno);
        Release();
        return false;
    }
    void Release() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Which file the cached tree came from. A missing file has its own stamp.
struct Stamp {
    bool missing = true;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {};

    static Stamp Of(const struct stat& st) {
        Stamp s;
        s.missing = false;
        s.dev = st.st_dev;
        s.ino = st.st_ino;
        s.size = st.st_size;
        s.mtime = st.st_mtim;
        return s;
    }
    bool operator==(const Stamp& o) const {
        return missing == o.missing && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

enum class ReadResult { Ok, Missing, TooLarge, Failed };

// Never blocks: a FIFO or a device named like the store is refused before anything is read.
ReadResult ReadStoreFile(const std::string& path, QByteArray& bytes, Stamp& stamp) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return ReadResult::Missing;
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            SetLastError(ErrorCode::NotPlainFile);  // a socket cannot even be opened
        else
            SetLastErrorFromErrno(err);
        return ReadResult::Failed;
    }
    struct stat st;
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ErrorCode::NotPlainFile);
        result = ReadResult::Failed;
    } else if (st.st_size > kMaxFileBytes) {
        result = ReadResult::TooLarge;
    } else {
        stamp = Stamp::Of(st);
        bytes.clear();
        bytes.reserve(qsizetype(st.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                SetLastErrorFromErrno(errno);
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
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
            qCWarning(lcSettings,
                      "the settings file %s could not be read; it is kept as %s and the settings "
                      "start afresh",
                      path.c_str(), target.c_str());
            return true;
        }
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

// Temporary file beside the store, then a rename over it: readers see the old or the new store, never
// a half-written one. A symlinked store is replaced by a file, so nothing outside its folder changes.
bool WriteStore(const std::string& path, const RegTree& tree) {
    fs::AtomicSave save;
    fs::AtomicSave::Options options;
    options.followLinks = false;
    options.keepAttributes = false;
    options.newFileMode = 0600;
    if (!save.BeginHost(path, options)) return false;
    const QByteArray text = FormatRegistry(tree);
    if (std::fwrite(text.constData(), 1, size_t(text.size()), save.File()) != size_t(text.size()))
        return false;
    return save.Commit();
}

// The process's view of the store.
struct Cache {
    std::string path;
    bool valid = false;
    Stamp stamp;
    RegTree tree;
    // The open batch: its lock, and whether the tree holds changes not yet written.
    int batchDepth = 0;
    StoreLock batchLock;
    bool batchLocked = false;
    bool dirty = false;

    void Forget() {
        valid = false;
        tree = RegTree{};
    }
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool StampNow(const std::string& path, Stamp& stamp) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        stamp = Stamp::Of(st);
        return true;
    }
    stamp = Stamp{};
    return errno == ENOENT || errno == ENOTDIR;
}

// Brings the cache up to the file on disk. A file that is not a store is moved aside, which needs the
// lock, so an unlocked reader takes it first and looks again; meanwhile it reads as empty.
bool Refresh(Cache& cache, bool locked) {
    const std::string path = StorePath();
    if (path.empty()) return false;
    if (path != cache.path) {
        cache.Forget();
        cache.path = path;
    }
    Stamp now;
    if (!StampNow(path, now)) return false;
    if (cache.valid && now == cache.stamp) return true;
    cache.Forget();
    QByteArray bytes;
    Stamp read;
    const ReadResult result = ReadStoreFile(path, bytes, read);
    if (result == ReadResult::Failed) return false;
    if (result == ReadResult::Missing) {
        cache.stamp = Stamp{};
        cache.valid = true;
        return true;
    }
    if (result == ReadResult::Ok && ParseRegistry(bytes, cache.tree)) {
        cache.stamp = read;
        cache.valid = true;
        return true;
    }
    if (locked) {
        if (!MoveAside(path)) return false;
        cache.stamp = Stamp{};
        cache.valid = true;
        return true;
    }
    StoreLock lock;
    if (lock.Acquire(path)) return Refresh(cache, true);
    return true;  // not valid: looked at again next time
}

// Writes the cached tree and remembers which file it now is; on failure the cache is dropped, so the
// next look reads whatever the disk holds.
bool Flush(Cache& cache) {
    if (!WriteStore(cache.path, cache.tree)) {
        qCWarning(lcSettings, "cannot write the settings file %s: %s", cache.path.c_str(),
                  qPrintable(LastErrorText()));
        cache.Forget();
        return false;
    }
    if (!StampNow(cache.path, cache.stamp)) cache.Forget();
    return true;
}

}  // namespace

const RegTree* Current() {
    Cache& cache = TheCache();
    if (cache.batchDepth > 0 && cache.batchLocked && cache.valid) return &cache.tree;
    if (!Refresh(cache, false)) return nullptr;
    static const RegTree kEmpty;
    return cache.valid ? &cache.tree : &kEmpty;
}

bool Update(const std::function<Change(RegTree&)>& change) {
    Cache& cache = TheCache();
    const bool inBatch = cache.batchDepth > 0;
    if (inBatch && !cache.batchLocked) return false;
    StoreLock lock;
    if (!inBatch) {
        const std::string path = StorePath();
        if (path.empty() || !EnsureFolder(fs::host::FolderPart(path)) || !lock.Acquire(path)) return false;
        if (!Refresh(cache, true)) return false;
    }
    if (!cache.valid) return false;
    switch (change(cache.tree)) {
        case Change::Failed:
            return false;
        case Change::Unchanged:
            return true;
        case Change::Changed:
            break;
    }
    if (inBatch) {
        cache.dirty = true;
        return true;
    }
    return Flush(cache);
}

Batch::Batch() {
    Cache& cache = TheCache();
    if (cache.batchDepth++ > 0) return;
    const std::string path = StorePath();
    cache.batchLocked = !path.empty() && EnsureFolder(fs::host::FolderPart(path)) &&
                        cache.batchLock.Acquire(path) && Refresh(cache, true) && cache.valid;
    cache.dirty = false;
}

Batch::~Batch() {
    Cache& cache = TheCache();
    if (--cache.batchDepth > 0) return;
    if (cache.batchLocked && cache.dirty) Flush(cache);
    cache.dirty = false;
    cache.batchLocked = false;
    cache.batchLock.Release();
}

}  // namespace platform::registry::store
