#include "platform/fs/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"

namespace platform::fs {

namespace {

// What may be saved over: nothing (a new file) or a plain file with a write bit.
bool MayReplace(const std::string& target, struct stat& st, bool& exists) {
    exists = ::stat(target.c_str(), &st) == 0;
    if (!exists) return true;
    if (!S_ISREG(st.st_mode) || host::IsReadOnlyMode(st.st_mode)) {
        SetLastError(ErrorCode::AccessDenied);
        return false;
    }
    return true;
}

bool SyncPath(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

AtomicSave::~AtomicSave() {
    Abandon();
}

bool AtomicSave::Begin(const QString& devicePath) {
    Abandon();
    std::string host;
    if (!ToHostPath(devicePath, host)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    return BeginHost(host);
}

bool AtomicSave::BeginHost(const std::string& hostPath) {
    Abandon();
    std::string target;
    if (!host::ResolveLinks(hostPath, target)) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    struct stat st;
    bool exists = false;
    if (!MayReplace(target, st, exists)) return false;
    std::string temp;
    const int fd = host::CreateTempBeside(target, temp);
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
    targetPath_ = target;
    failed_ = false;
    return true;
}

bool AtomicSave::CloseFile() {
    if (!file_) return !failed_;
    // A write that failed earlier (disk full) leaves the error flag even if the flush succeeds.
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0;
    const int err = errno;
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    if (!ok) {
        SetLastErrorFromErrno(err ? err : EIO);
        failed_ = true;
    }
    return ok;
}

bool AtomicSave::Commit() {
    if (tempPath_.empty()) return false;
    const bool wasOpen = file_ != nullptr;
    if (!CloseFile() || failed_ || (!wasOpen && !SyncPath(tempPath_))) {
        if (!failed_) SetLastErrorFromErrno(errno);
        Abandon();
        return false;
    }
    struct stat old;
    bool exists = false;
    if (!MayReplace(targetPath_, old, exists)) {
        Abandon();
        return false;
    }
    if (exists) {
        // Owner first: changing it clears set-id bits, which the mode below restores.
        if (::chown(tempPath_.c_str(), old.st_uid, old.st_gid) != 0 &&
            ::chown(tempPath_.c_str(), uid_t(-1), old.st_gid) != 0) {
            // Only root may give a file away; keeping our own owner is the best we can do.
        }
        ::chmod(tempPath_.c_str(), old.st_mode & 07777);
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
    host::SyncFolderOf(targetPath_);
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
    failed_ = false;
}

}  // namespace platform::fs
