#include "platform/fs/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"

namespace platform::fs {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// '*' and '?' without regard to case; the device has no character classes.
bool Matches(const QString& pattern, const QString& name) {
    const int p = int(pattern.size()), n = int(name.size());
    int pi = 0, ni = 0, star = -1, mark = 0;
    while (ni < n) {
        if (pi < p && (pattern[pi] == QLatin1Char('?') ||
                       pattern[pi].toCaseFolded() == name[ni].toCaseFolded())) {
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

uint32_t AttributesOf(const struct stat& st) {
    uint32_t attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= kAttrDirectory;
    if ((st.st_mode & kWriteBits) == 0) attr |= kAttrReadOnly;
    return attr;
}

FileTimes TimesOf(const struct stat& st) {
    FileTimes t;
    t.created = st.st_ctime;  // the host keeps no creation time everywhere; status change is closest
    t.modified = st.st_mtime;
    t.accessed = st.st_atime;
    return t;
}

bool StatDevice(const QString& devicePath, std::string& host, struct stat& st) {
    if (!ToHostPath(devicePath, host)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    if (::stat(host.c_str(), &st) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool IsCardRoot(const QString& devicePath) {
    const QStringList parts = devicePath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.size() == 1 && StorageCardNames().contains(parts[0], Qt::CaseInsensitive);
}

bool CopyContents(const std::string& from, const std::string& to, bool failIfExists) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    struct stat st;
    ::fstat(in, &st);
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC);
    const int out = ::open(to.c_str(), flags, st.st_mode & 0777);
    if (out < 0) {
        SetLastErrorFromErrno(errno);
        ::close(in);
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (!ok) SetLastErrorFromErrno(errno);
    if (::close(out) != 0 && ok) {
        SetLastErrorFromErrno(errno);
        ok = false;
    }
    ::close(in);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

}  // namespace

bool FindFiles(const QString& pattern, std::vector<FindEntry>& entries) {
    entries.clear();
    const QString folder = FolderOf(pattern);
    const QString mask = NameOf(pattern);
    std::string host;
    if (!ToHostPath(folder.isEmpty() ? QStringLiteral("\\") : folder, host)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    DIR* dir = ::opendir(host.c_str());
    if (!dir) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    while (dirent* d = ::readdir(dir)) {
        const std::string raw = d->d_name;
        if (raw == "." || raw == "..") continue;
        const QString name = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        if (name.toUtf8() != QByteArray(raw.data(), qsizetype(raw.size())) || name.contains(QLatin1Char('\\')))
            continue;  // not representable as a device name
        if (!Matches(mask, name)) continue;
        struct stat st;
        const std::string full = host + (host.back() == '/' ? "" : "/") + raw;
        if (::stat(full.c_str(), &st) != 0) continue;  // dangling link and the like
        FindEntry e;
        e.name = name;
        e.attributes = AttributesOf(st);
        e.size = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
        e.times = TimesOf(st);
        entries.push_back(e);
    }
    ::closedir(dir);
    if (folder.isEmpty()) {
        const QStringList names = StorageCardNames();
        const QStringList hosts = StorageCardHostPaths();
        for (int i = 0; i < names.size(); ++i) {
            struct stat st;
            if (!Matches(mask, names[i]) || ::stat(hosts[i].toLocal8Bit().constData(), &st) != 0) continue;
            FindEntry e;
            e.name = names[i];
            e.attributes = kAttrDirectory | kAttrTemporary;
            e.times = TimesOf(st);
            entries.push_back(e);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const FindEntry& a, const FindEntry& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return true;
}

uint32_t GetAttributes(const QString& devicePath) {
    std::string host;
    struct stat st;
    if (!StatDevice(devicePath, host, st)) return kInvalidAttributes;
    uint32_t attr = AttributesOf(st);
    if (IsCardRoot(devicePath)) attr |= kAttrTemporary;
    return attr;
}

bool GetTimes(const QString& devicePath, FileTimes& times) {
    std::string host;
    struct stat st;
    if (!StatDevice(devicePath, host, st)) return false;
    times = TimesOf(st);
    return true;
}

bool GetSize(const QString& devicePath, uint64_t& size) {
    std::string host;
    struct stat st;
    if (!StatDevice(devicePath, host, st)) return false;
    size = uint64_t(st.st_size);
    return true;
}

bool SetReadOnly(const QString& devicePath, bool readOnly) {
    std::string host;
    struct stat st;
    if (!StatDevice(devicePath, host, st)) return false;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~kWriteBits) : (mode | S_IWUSR);
    if (::chmod(host.c_str(), mode) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

bool CopyFile(const QString& from, const QString& to, bool failIfExists) {
    std::string src, dst;
    struct stat a, b;
    if (!StatDevice(from, src, a)) return false;
    if (!ToHostPath(to, dst)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    if (::stat(dst.c_str(), &b) == 0) {
        if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
            SetLastError(ErrorCode::AccessDenied);  // a file onto itself would be truncated
            return false;
        }
        if (failIfExists) {
            SetLastError(ErrorCode::FileExists);
            return false;
        }
        if ((b.st_mode & kWriteBits) == 0) {
            SetLastError(ErrorCode::AccessDenied);
            return false;
        }
    }
    return CopyContents(src, dst, failIfExists);
}

bool MoveFile(const QString& from, const QString& to) {
    std::string src, dst;
    struct stat st;
    if (!StatDevice(from, src, st)) return false;
    if (!ToHostPath(to, dst)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EXDEV) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ErrorCode::NotSupported);
        return false;
    }
    // Another file system: copy (never over an existing file), then remove the original.
    if (!CopyContents(src, dst, true)) return false;
    if (::unlink(src.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        ::unlink(dst.c_str());
        return false;
    }
    return true;
}

bool DeleteFile(const QString& devicePath) {
    std::string host;
    struct stat st;
    if (!StatDevice(devicePath, host, st)) return false;
    if ((st.st_mode & kWriteBits) == 0 || S_ISDIR(st.st_mode)) {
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
    if (!ToHostPath(devicePath, host)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    if (::mkdir(host.c_str(), 0777) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

}  // namespace platform::fs
