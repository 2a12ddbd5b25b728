#include "platform/fs/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"

namespace platform::fs {

namespace {
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
}

AtomicSave::~AtomicSave() { Abandon(); }

bool AtomicSave::Begin(const QString& devicePath) {
    Abandon();
    std::string host;
    if (!ToHostPath(devicePath, host)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    // Saving through a symlink replaces the file it points at, not the link.
    char resolved[PATH_MAX];
    if (::realpath(host.c_str(), resolved)) host = resolved;
    struct stat st;
    if (::stat(host.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || (st.st_mode & kWriteBits) == 0) {
            SetLastError(ErrorCode::AccessDenied);
            return false;
        }
    }
    const size_t slash = host.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : host.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
    std::string temp = folder + "." + name + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        SetLastErrorFromErrno(errno);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    tempPath_ = temp;
    targetPath_ = host;
    failed_ = false;
    return true;
}

bool AtomicSave::CloseFile() {
    if (!file_) return !failed_;
    bool ok = std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    if (!ok) {
        SetLastErrorFromErrno(errno);
        failed_ = true;
    }
    return ok;
}

bool AtomicSave::Commit() {
    if (tempPath_.empty()) return false;
    if (!CloseFile() || failed_) {
        Abandon();
        return false;
    }
    struct stat old;
    if (::stat(targetPath_.c_str(), &old) == 0) {
        ::chmod(tempPath_.c_str(), old.st_mode & 07777);
        if (::chown(tempPath_.c_str(), old.st_uid, old.st_gid) != 0) {
            // Only root may give a file away; keeping our own owner is the best we can do.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(tempPath_.c_str(), 0666 & ~mask);
    }
    if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        Abandon();
        return false;
    }
    tempPath_.clear();
    return true;
}

void AtomicSave::Abandon() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!tempPath_.empty()) {
        ::unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

}  // namespace platform::fs
