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
bool MayReplace(const std::string& target, bool keepAttributes, struct stat& st, bool& exists) {
    exists = ::stat(target.c_str(), &st) == 0;
    if (!exists) return true;
    if (!S_ISREG(st.st_mode) || (keepAttributes && host::IsReadOnlyMode(st.st_mode))) {
        SetLastError(ErrorCode::AccessDenied);
        return false;
    }
    return true;
}

mode_t Umasked(mode_t mode) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~mask;
}

// Why writing to `fd` fails, found by writing once more where the file has no space yet: a full disk
// or quota says so again. 0 when that write succeeds.
int ProbeWriteFailure(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return errno;
    const off_t beyond = (st.st_size + (off_t(1) << 20)) & ~off_t(4095);
    const char byte = 0;
    if (::pwrite(fd, &byte, 1, beyond) == 1) return 0;
    return errno;
}

}  // namespace

AtomicSave::~AtomicSave() {
    if (fd_ >= 0) ReportCause();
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

bool AtomicSave::BeginHost(const std::string& hostPath, const Options& options) {
    Abandon();
    std::string target = hostPath;
    if (options.followLinks && !host::ResolveLinks(hostPath, target)) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    struct stat st;
    bool exists = false;
    if (!MayReplace(target, options.keepAttributes, st, exists)) return false;
    host::SweepStaleTemps(host::FolderPart(target));
    int fd = host::CreateUnnamedTempBeside(target);
    std::string temp;
    if (fd < 0) fd = host::CreateTempBeside(target, temp);
    if (fd < 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    const int streamFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    file_ = streamFd >= 0 ? ::fdopen(streamFd, "wb") : nullptr;
    if (!file_) {
        SetLastErrorFromErrno(errno);
        if (streamFd >= 0) ::close(streamFd);
        if (!temp.empty()) ::unlink(temp.c_str());
        ::close(fd);
        return false;
    }
    fd_ = fd;
    tempPath_ = temp;
    targetPath_ = target;
    options_ = options;
    error_ = 0;
    return true;
}

bool AtomicSave::Fail(int err) {
    if (!error_) error_ = err ? err : EIO;
    SetLastErrorFromErrno(error_);
    return false;
}

bool AtomicSave::CloseFile() {
    if (!file_) return error_ == 0;
    // A write that failed earlier (disk full) leaves the error flag even if the flush succeeds; the
    // flag does not say why, so the cause is asked of the file once more.
    errno = 0;
    const bool flushed = std::fflush(file_) == 0;
    int err = flushed ? 0 : errno;
    if (flushed && std::ferror(file_)) err = ProbeWriteFailure(fd_);
    if (flushed && std::ferror(file_) && !err) err = EIO;
    if (std::fclose(file_) != 0 && !err) err = errno;
    file_ = nullptr;
    return err ? Fail(err) : true;
}

bool AtomicSave::PutInPlace() {
    struct stat old;
    bool exists = false;
    if (!MayReplace(targetPath_, options_.keepAttributes, old, exists)) {
        error_ = EACCES;
        return false;
    }
    if (exists && options_.keepAttributes) {
        // Owner first: changing it clears set-id bits, which the mode below restores.
        if (::fchown(fd_, old.st_uid, old.st_gid) != 0 && ::fchown(fd_, uid_t(-1), old.st_gid) != 0) {
            // Only root may give a file away; keeping our own owner is the best we can do.
        }
        ::fchmod(fd_, old.st_mode & 07777);
    } else {
        ::fchmod(fd_, Umasked(options_.newFileMode));
    }
    if (tempPath_.empty()) {
        if (!host::PutUnnamedTempInPlace(fd_, targetPath_)) return Fail(errno);
    } else if (::rename(tempPath_.c_str(), targetPath_.c_str()) != 0) {
        return Fail(errno);
    }
    tempPath_.clear();
    host::SyncFolderOf(targetPath_);
    return true;
}

bool AtomicSave::Commit() {
    if (fd_ < 0) return false;
    bool ok = CloseFile() && error_ == 0;
    if (ok && host::Seams().fsync(fd_) != 0) ok = Fail(errno);
    ok = ok && PutInPlace();
    Abandon();
    return ok;
}

void AtomicSave::ReportCause() {
    // The writer gave up without saying why, or with a cause we can make more exact.
    if (file_) CloseFile();
    int cause = error_;
    if (!cause) cause = ProbeWriteFailure(fd_);
    if (cause)
        SetLastErrorFromErrno(cause);
    else if (LastError() == ErrorCode::None)
        SetLastError(ErrorCode::WriteFault);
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
    if (fd_ >= 0) {
        ::close(fd_);  // an unnamed file goes with its last descriptor
        fd_ = -1;
    }
    error_ = 0;
}

}  // namespace platform::fs
