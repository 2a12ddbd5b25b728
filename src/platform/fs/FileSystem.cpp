#include "platform/fs/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/CaseFoldedOrder.h"
#include "platform/LastError.h"
#include "platform/Logging.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"

namespace platform::fs {

namespace {

using host::IsReadOnlyMode;

int SystemRenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

detail::RenameNoReplaceFn g_renameNoReplace = SystemRenameNoReplace;

// What the host tells about one file; the birth time only where its file system keeps one.
struct HostInfo {
    mode_t mode = 0;
    uint64_t size = 0;
    uint64_t volume = 0;
    uint64_t index = 0;
    FileTimes times;
};

bool HostStat(const std::string& path, HostInfo& info) {
    if (host::RefusedForTesting(path, true)) return false;
    struct statx sx;
    if (::statx(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    info.mode = sx.stx_mode;
    info.size = S_ISREG(sx.stx_mode) ? sx.stx_size : 0;
    info.volume = (uint64_t(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    info.index = sx.stx_ino;
    info.times.modified = sx.stx_mtime.tv_sec;
    info.times.accessed = sx.stx_atime.tv_sec;
    info.times.created = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
    return true;
}

// A host name that is not UTF-8 or holds a backslash has no device path: the entry is left out of
// every listing, and said once a run, whichever thread listed it.
void LogUnnamable(const std::string& folder, const char* name) {
    static std::mutex mutex;
    static std::set<std::string> told;
    std::string full = folder + (folder.back() == '/' ? "" : "/") + name;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!told.insert(full).second) return;
    }
    qCInfo(lcFs, "left out %s: its name is not UTF-8 or holds a backslash, which a device path cannot hold",
           QString::fromUtf8(QByteArray::fromRawData(full.data(), qsizetype(full.size()))).toUtf8().constData());
}

// '*' and '?' without regard to case; the device has no character classes.
bool Matches(const QString& pattern, const QString& name) {
    const int p = int(pattern.size()), n = int(name.size());
    int pi = 0, ni = 0, star = -1, mark = 0;
    while (ni < n) {
        if (pi < p &&
            (pattern[pi] == QLatin1Char('?') || pattern[pi].toCaseFolded() == name[ni].toCaseFolded())) {
            ++pi;
            ++ni;
        } else if (pi < p && pattern[pi] == QLatin1Char('*')) {
            star = pi++;
            mark = ni;
        } else if (star >= 0) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p && pattern[pi] == QLatin1Char('*')) ++pi;
    return pi == p;
}

uint32_t AttributesOf(mode_t mode) {
    uint32_t attr = 0;
    if (S_ISDIR(mode)) attr |= kAttrDirectory;
    if (IsReadOnlyMode(mode)) attr |= kAttrReadOnly;
    return attr;
}

bool MapPath(const QString& devicePath, std::string& host) {
    if (ToHostPath(devicePath, host)) return true;
    SetLastError(ErrorCode::PathNotFound);
    return false;
}

bool StatDevice(const QString& devicePath, std::string& host, HostInfo& info) {
    if (!MapPath(devicePath, host)) return false;
    if (!HostStat(host, info)) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool IsCardRoot(const QString& devicePath) {
    const QStringList parts = devicePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (parts.size() != 1) return false;
    const int card = StorageCardIndex(parts[0]);
    return card >= 0 && card < StorageCardNames().size();
}

bool IsNotSupported(int err) {
    return err == EINVAL || err == ENOSYS || err == EOPNOTSUPP;
}

// Renames without ever replacing `to`. Where the file system has no such rename, a hard link does
// the same; where it has neither (FAT cards under some drivers), a check just before the rename is
// the best the host offers.
bool RenameNoReplace(const std::string& from, const std::string& to, bool isFolder) {
    if (g_renameNoReplace(from.c_str(), to.c_str()) == 0) return true;
    if (!IsNotSupported(errno)) return false;
    if (!isFolder) {
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        if (errno == EEXIST || errno == EXDEV || errno == ENOENT) return false;
    }
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Copies the rest of `in` to `out`: in the kernel where it can (a clone on file systems that share
// extents), else through a buffer.
bool CopyData(int in, int out) {
    for (;;) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
        if (n == 0) return true;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EBADF)
            break;
        return false;
    }
    std::vector<char> buffer(size_t(1) << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || !host::WriteAll(out, buffer.data(), size_t(n))) return false;
    }
}

// Copies a plain file into a new temporary file beside `target`, with the source's mode and times;
// `durable` flushes it to disk. The caller renames it into place.
bool CopyToTemp(const std::string& from, const std::string& target, std::string& temp, bool durable) {
    const int in = host::OpenPlainFile(from);
    if (in < 0) return false;
    struct stat st;
    ::fstat(in, &st);
    // A copy killed half-way leaves its temporary file, as large as the picture; the next write into
    // the folder removes it, as saves do.
    host::SweepStaleTemps(host::FolderPart(target));
    const int out = host::CreateTempBeside(target, temp);
    if (out < 0) {
        SetLastErrorFromErrno(errno);
        ::close(in);
        return false;
    }
    bool ok = CopyData(in, out);
    if (ok) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ok = ::fchmod(out, st.st_mode & 07777) == 0 && ::futimens(out, times) == 0 &&
             (!durable || ::fsync(out) == 0);
    }
    if (!ok) SetLastErrorFromErrno(errno);
    if (::close(out) != 0 && ok) {
        SetLastErrorFromErrno(errno);
        ok = false;
    }
    ::close(in);
    if (!ok) {
        ::unlink(temp.c_str());
        temp.clear();
    }
    return ok;
}

// Puts a finished temporary file in place; on failure the temporary file is removed.
bool Publish(const std::string& temp, const std::string& to, bool noReplace, bool durable) {
    const bool ok = noReplace ? RenameNoReplace(temp, to, false) : ::rename(temp.c_str(), to.c_str()) == 0;
    if (!ok) {
        SetLastErrorFromErrno(errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (durable) host::SyncFolderOf(to);
    return true;
}

}  // namespace

namespace detail {
void SetRenameNoReplaceForTesting(RenameNoReplaceFn fn) {
    g_renameNoReplace = fn ? fn : SystemRenameNoReplace;
}
}  // namespace detail

namespace {

// Lists the host folder open as `fd` (-1: it could not be opened, errno saying why) as the device
// folder `folder`, the entries matching `mask`; the descriptor is closed.
bool ListOpenFolder(int fd, const QString& folder, const std::string& host, const QString& mask,
                    std::vector<FindEntry>& entries, FindDetail detail) {
    const int openError = errno;  // before anything here can change it
    entries.clear();
    DIR* dir = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!dir) {
        const int error = fd < 0 ? openError : errno;
        if (fd >= 0) ::close(fd);
        // A folder that is not there is an ordinary answer; one that cannot be read is worth a line.
        if (error != ENOENT && error != ENOTDIR)
            qCInfo(lcFs, "cannot list the folder %s: %s", host.c_str(), std::strerror(error));
        SetLastErrorFromErrno(error);
        return false;
    }
    const bool root = IsRoot(folder);
    const int cardCount = root ? int(StorageCardNames().size()) : 0;
    const bool everything = mask == QLatin1String("*");
    while (dirent* d = ::readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
        FindEntry e;
        if (!DeviceNameFromHost(d->d_name, e.name)) {
            LogUnnamable(host, d->d_name);
            continue;
        }
        if (!everything && !Matches(mask, e.name)) continue;
        // In the root a card's name stands for the card, not for a host folder of that name.
        if (root) {
            const int card = StorageCardIndex(e.name);
            if (card >= 0 && card < cardCount) continue;
        }
        if (detail == FindDetail::Kinds && (d->d_type == DT_REG || d->d_type == DT_DIR)) {
            e.attributes = d->d_type == DT_DIR ? uint32_t(kAttrDirectory) : 0u;
            entries.push_back(std::move(e));
            continue;
        }
        // Links, and file systems that do not say the type, need a look at what the entry names.
        HostInfo info;
        const std::string full = host + (host.back() == '/' ? "" : "/") + d->d_name;
        if (!HostStat(full, info)) continue;  // dangling link and the like
        if (!S_ISREG(info.mode) && !S_ISDIR(info.mode)) continue;
        e.attributes = AttributesOf(info.mode);
        e.size = info.size;
        e.times = info.times;
        e.volume = info.volume;
        e.fileIndex = info.index;
        entries.push_back(e);
    }
    ::closedir(dir);
    if (root) {
        const QStringList names = StorageCardNames();
        const QStringList hosts = StorageCardHostPaths();
        for (int i = 0; i < names.size(); ++i) {
            HostInfo info;
            if (!Matches(mask, names[i]) || !HostStat(hosts[i].toStdString(), info) || !S_ISDIR(info.mode))
                continue;
            FindEntry e;
            e.name = names[i];
            e.attributes = kAttrDirectory | kAttrTemporary;
            e.times = info.times;
            e.volume = info.volume;
            e.fileIndex = info.index;
            entries.push_back(e);
        }
    }
    // Names equal without regard to case fall back to exact order, so the order never depends on the
    // host's directory order.
    std::vector<const QString*> names;
    names.reserve(entries.size());
    for (const FindEntry& e : entries) names.push_back(&e.name);
    const std::vector<uint32_t> order = CaseFoldedOrder(names, FoldedTies::ByExactText);
    std::vector<FindEntry> sorted;
    sorted.reserve(entries.size());
    for (uint32_t i : order) sorted.push_back(std::move(entries[i]));
    entries = std::move(sorted);
    SetLastError(ErrorCode::None);
    return true;
}

}  // namespace

bool FindFiles(const QString& pattern, std::vector<FindEntry>& entries, FindDetail detail) {
    entries.clear();
    if (!pattern.startsWith(QLatin1Char('\\'))) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    const QString folder = FolderOf(pattern);
    const QString mask = NameOf(pattern);
    std::string host;
    if (!MapPath(folder, host)) return false;
    const int fd = host::RefusedForTesting(host, false)
                       ? -1
                       : ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_DIRECTORY);
    return ListOpenFolder(fd, folder, host, mask, entries, detail);
}

bool FindFilesInOpenFolder(int fd, const QString& folder, const std::string& host, std::vector<FindEntry>& entries,
                           FindDetail detail) {
    return ListOpenFolder(fd, folder, host, QStringLiteral("*"), entries, detail);
}

uint32_t GetAttributes(const QString& devicePath) {
    std::string host;
    HostInfo info;
    if (!StatDevice(devicePath, host, info)) return kInvalidAttributes;
    uint32_t attr = AttributesOf(info.mode);
    if (IsCardRoot(devicePath)) attr |= kAttrTemporary;
    return attr;
}

bool IsFile(const QString& devicePath) {
    const uint32_t attributes = GetAttributes(devicePath);
    return attributes != kInvalidAttributes && !(attributes & kAttrDirectory);
}

bool GetTimes(const QString& devicePath, FileTimes& times) {
    std::string host;
    HostInfo info;
    if (!StatDevice(devicePath, host, info)) return false;
    times = info.times;
    return true;
}

bool GetSize(const QString& devicePath, uint64_t& size) {
    std::string host;
    HostInfo info;
    if (!StatDevice(devicePath, host, info)) return false;
    size = info.size;
    return true;
}

bool SetReadOnly(const QString& devicePath, bool readOnly) {
    std::string host;
    HostInfo info;
    if (!StatDevice(devicePath, host, info)) return false;
    mode_t mode = info.mode & 07777;
    mode = readOnly ? (mode & ~host::kWriteBits) : (mode | S_IWUSR);
    if (::chmod(host.c_str(), mode) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

FILE* OpenForReading(const QString& devicePath) {
    std::string path;
    if (!MapPath(devicePath, path)) return nullptr;
    return host::OpenPlainStream(path);
}

bool CopyFile(const QString& from, const QString& to, bool failIfExists) {
    std::string src, mapped, dst;
    HostInfo a, b;
    if (!StatDevice(from, src, a)) return false;
    if (!S_ISREG(a.mode)) {
        SetLastError(ErrorCode::AccessDenied);
        return false;
    }
    if (!MapPath(to, mapped)) return false;
    // As when saving, a link at the target keeps pointing at the new copy.
    if (!host::ResolveLinks(mapped, dst)) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    if (HostStat(dst, b)) {
        if (a.volume == b.volume && a.index == b.index) {
            SetLastError(ErrorCode::AccessDenied);  // copying a file onto itself would destroy it
            return false;
        }
        if (failIfExists) {
            SetLastError(ErrorCode::FileExists);
            return false;
        }
        if (S_ISDIR(b.mode) || IsReadOnlyMode(b.mode)) {
            SetLastError(ErrorCode::AccessDenied);
            return false;
        }
    }
    // A copy that replaces a file is flushed before it does; a new file replaces nothing, and a crash
    // can cost no more than the copy itself.
    const bool durable = !failIfExists;
    std::string temp;
    return CopyToTemp(src, dst, temp, durable) && Publish(temp, dst, failIfExists, durable);
}

bool CopyFileToHost(const QString& from, const std::string& hostTarget) {
    std::string src;
    HostInfo info;
    if (!StatDevice(from, src, info)) return false;
    if (!S_ISREG(info.mode)) {
        SetLastError(ErrorCode::AccessDenied);
        return false;
    }
    std::string temp;
    return CopyToTemp(src, hostTarget, temp, false) && Publish(temp, hostTarget, true, false);
}

bool MoveFile(const QString& from, const QString& to) {
    std::string src, dst;
    HostInfo info;
    if (!StatDevice(from, src, info)) return false;
    if (!MapPath(to, dst)) return false;
    if (RenameNoReplace(src, dst, S_ISDIR(info.mode))) return true;
    if (errno != EXDEV) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    if (!S_ISREG(info.mode)) {
        SetLastError(ErrorCode::NotSupported);
        return false;
    }
    // Another file system: a complete copy first, never over an existing file, then the original goes.
    std::string temp;
    if (!CopyToTemp(src, dst, temp, true) || !Publish(temp, dst, true, true)) return false;
    if (::unlink(src.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        ::unlink(dst.c_str());
        return false;
    }
    return true;
}

bool DeleteFile(const QString& devicePath) {
    std::string host;
    HostInfo info;
    if (!StatDevice(devicePath, host, info)) return false;
    if (IsReadOnlyMode(info.mode) || S_ISDIR(info.mode)) {
        SetLastError(ErrorCode::AccessDenied);
        return false;
    }
    if (::unlink(host.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool CreateDirectory(const QString& devicePath) {
    std::string host;
    if (!MapPath(devicePath, host)) return false;
    if (::mkdir(host.c_str(), 0777) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

}  // namespace platform::fs
