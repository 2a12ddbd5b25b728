#include "platform/registry/StoreFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Logs what went wrong with the store, once for each cause in a row: readers look again at every
// query, and a FIFO in the file's place would otherwise fill the log.
void LogFailure(const char* what, const std::string& path) {
    static std::string last;
    const std::string message = std::string(what) + " " + path + ": " + LastErrorText().toStdString();
    if (message != last) qCWarning(lcSettings, "%s", message.c_str());
    last = message;
}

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
    // Exclusive for a writer; shared for a reader, so that a reading never falls between a
    // writer's steps.
    bool Acquire(const std::string& storePath, bool shared = false) {
        const std::string lockPath = storePath + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        // A store that cannot be locked cannot be written: say why (a read-only disk, no permission).
        if (fd_ < 0) {
            SetLastErrorFromErrno(errno);
            return false;
        }
        // A reader waits a little only: the writers' replacements are atomic, so a reading without
        // the lock is still a whole file.
        for (int i = 0; i < (shared ? kLockAttempts / 50 : kLockAttempts); ++i) {
            if (::flock(fd_, (shared ? LOCK_SH : LOCK_EX) | LOCK_NB) == 0) return true;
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
        // Straight into the buffer, sized for the file as it was and grown if it grows meanwhile.
        constexpr qsizetype kChunk = 65536;
        qsizetype got = 0;
        bytes.resize(qsizetype(st.st_size) + 1);
        for (;;) {
            if (got == bytes.size()) bytes.resize(std::min<qsizetype>(got + kChunk, kMaxFileBytes + 1));
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                SetLastErrorFromErrno(errno);
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            got += n;
            if (got > kMaxFileBytes) {
                result = ReadResult::TooLarge;
                break;
            }
        }
        bytes.resize(got);
    }
    ::close(fd);
    return result;
}

std::string BadCopyName(const std::string& path, int n) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm tm;
    ::gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    std::string target = path + ".bad-" + stamp;
    if (n > 1) target += "-" + std::to_string(n);
    return target;
}

// Keeps the file as it is now under a ".bad-" name before it is replaced: a second name for the same
// file, so a program still writing it in place finishes into the copy. Where the file system has no
// links the bytes are copied. False when neither works.
bool KeepCopy(const std::string& path) {
    for (int n = 1; n <= 100; ++n) {
        const std::string target = BadCopyName(path, n);
        if (::link(path.c_str(), target.c_str()) == 0) {
            qCWarning(lcSettings,
                      "the settings file %s held fewer values than when it was last read; it is kept as %s",
                      path.c_str(), target.c_str());
            return true;
        }
        if (errno == EEXIST) continue;
        if (errno == ENOENT) return true;  // nothing to keep
        QByteArray bytes;
        Stamp ignored;
        if (ReadStoreFile(path, bytes, ignored) != ReadResult::Ok) return false;
        fs::AtomicSave save;
        fs::AtomicSave::Options options;
        options.followLinks = false;
        options.keepAttributes = false;
        options.newFileMode = 0600;
        struct stat st;
        if (::lstat(target.c_str(), &st) == 0) continue;
        if (!save.BeginHost(target, options) ||
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), save.File()) != size_t(bytes.size()) ||
            !save.Commit())
            return false;
        qCWarning(lcSettings,
                  "the settings file %s held fewer values than when it was last read; it is kept as %s",
                  path.c_str(), target.c_str());
        return true;
    }
    return false;
}

// Keeps an unreadable store for the user to look at, under a name no other file has. When it cannot be
// kept it stays where it is: the store then reads as empty and refuses writes, but nothing is lost.
bool MoveAside(const std::string& path) {
    for (int n = 1; n <= 100; ++n) {
        const std::string target = BadCopyName(path, n);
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
    // Keys and values of the fullest reading this process trusts (or of its own last write). A file
    // that holds fewer when read again is kept as a ".bad-" copy before it is replaced.
    size_t goodCount = 0;
    bool keepBeforeWrite = false;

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

size_t CountEntries(const RegKey& key) {
    size_t n = key.values.size() + key.children.size();
    for (const RegKey& child : key.children) n += CountEntries(child);
    return n;
}

size_t CountEntries(const RegTree& tree) {
    return CountEntries(tree.roots[0]) + CountEntries(tree.roots[1]);
}

// A reading is taken again after a short wait while it may be a file that another program is still
// writing in place: it does not parse, it changed while it was read, it lacks its last line end, or it
// holds fewer entries than the last good reading.
constexpr int kRereads = 25;
constexpr useconds_t kRereadPauseMicros = 20000;

enum class Reading { Good, Fewer, Damaged, Missing, Failed };

// `entries` gets the number of keys and values of what was read.
Reading ReadSteadily(const std::string& path, size_t goodCount, int rereads, RegTree& tree, Stamp& stamp,
                     size_t& entries) {
    Reading reading = Reading::Failed;
    for (int attempt = 0; attempt <= rereads; ++attempt) {
        if (attempt > 0) ::usleep(kRereadPauseMicros);
        QByteArray bytes;
        const ReadResult result = ReadStoreFile(path, bytes, stamp);
        if (result == ReadResult::Missing) return Reading::Missing;
        if (result == ReadResult::Failed) return Reading::Failed;
        Stamp after;
        const bool steady = StampNow(path, after) && after == stamp;
        if (result == ReadResult::TooLarge || !ParseRegistry(bytes, tree, &entries)) {
            reading = Reading::Damaged;
            continue;
        }
        reading = entries < goodCount ? Reading::Fewer : Reading::Good;
        if (reading != Reading::Good || !steady || (!bytes.isEmpty() && !bytes.endsWith('\n'))) continue;
        // A first reading has nothing to compare with: a file changed just now is looked at once more
        // after the pause, and taken only if it stayed as it was.
        if (goodCount == 0 && attempt == 0 && std::time(nullptr) - stamp.mtime.tv_sec <= 1) {
            ::usleep(kRereadPauseMicros);
            if (!StampNow(path, after) || !(after == stamp)) continue;
        }
        return reading;
    }
    if (reading == Reading::Damaged) tree = RegTree{};
    return reading;
}

// Brings the cache up to the file on disk. A file that is not a store is moved aside, which needs the
// lock, so an unlocked reader takes it first and looks again; meanwhile it reads as empty.
bool Refresh(Cache& cache, bool locked, int rereads = kRereads) {
    const std::string path = StorePath();
    if (path.empty()) return false;
    if (path != cache.path) {
        cache.Forget();
        cache.path = path;
        cache.goodCount = 0;
        cache.keepBeforeWrite = false;
    }
    Stamp now;
    if (!StampNow(path, now)) return false;
    if (cache.valid && now == cache.stamp) return true;
    cache.Forget();
    // Readers share the lock, so no reading falls inside one of this program's writes; a folder where
    // no lock can be made is still read.
    StoreLock shared;
    if (!locked && !cache.batchLocked) shared.Acquire(path, true);
    Stamp read;
    size_t entries = 0;
    const Reading reading = ReadSteadily(path, cache.goodCount, rereads, cache.tree, read, entries);
    switch (reading) {
        case Reading::Failed:
            LogFailure("cannot read the settings file", path);
            return false;
        case Reading::Missing:
            cache.stamp = Stamp{};
            cache.valid = true;
            return true;
        case Reading::Fewer:
            // Perhaps another program's write cut short: the file is kept before this one replaces it.
            cache.keepBeforeWrite = true;
            [[fallthrough]];
        case Reading::Good:
            cache.goodCount = std::max(cache.goodCount, entries);
            cache.stamp = read;
            cache.valid = true;
            return true;
        case Reading::Damaged:
            break;
    }
    if (locked) {
        if (!MoveAside(path)) return false;
        cache.stamp = Stamp{};
        cache.valid = true;
        cache.goodCount = 0;
        return true;
    }
    shared.Release();
    StoreLock lock;
    // The unlocked reading has waited already: one more look under the lock decides.
    if (lock.Acquire(path)) return Refresh(cache, true, 1);
    return true;  // not valid: looked at again next time
}

// Writes the cached tree and remembers which file it now is; on failure the cache is dropped, so the
// next look reads whatever the disk holds.
bool Flush(Cache& cache) {
    const size_t count = CountEntries(cache.tree);
    if (cache.keepBeforeWrite && count < cache.goodCount && !KeepCopy(cache.path)) {
        qCWarning(lcSettings, "cannot keep a copy of the settings file %s, so it is not replaced: %s",
                  cache.path.c_str(), std::strerror(errno));
        cache.Forget();
        return false;
    }
    cache.keepBeforeWrite = false;
    if (!WriteStore(cache.path, cache.tree)) {
        LogFailure("cannot write the settings file", cache.path);
        cache.Forget();
        return false;
    }
    // What this process wrote is what it trusts now, its own removals included.
    cache.goodCount = count;
    if (!StampNow(cache.path, cache.stamp)) cache.Forget();
    return true;
}

// The store's folder made and its lock taken; a failure is logged.
bool LockForWriting(const std::string& path, StoreLock& lock) {
    if (path.empty()) return false;
    if (EnsureFolder(fs::host::FolderPart(path)) && lock.Acquire(path)) return true;
    LogFailure("cannot write the settings file", path);
    return false;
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
    if (!inBatch && (!LockForWriting(StorePath(), lock) || !Refresh(cache, true))) return false;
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
    cache.batchLocked = LockForWriting(path, cache.batchLock) && Refresh(cache, true) && cache.valid;
    cache.dirty = false;
}

bool Batch::Finish() {
    Cache& cache = TheCache();
    if (!cache.batchLocked) return false;
    if (cache.batchDepth > 1 || !cache.dirty) return true;
    cache.dirty = false;
    return Flush(cache);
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
