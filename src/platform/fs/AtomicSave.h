#pragma once

#include <sys/types.h>

#include <QString>
#include <cstdio>
#include <string>

namespace platform::fs {

// Replaces a file atomically: the new content goes to a temporary file in the same folder, which
// Commit() flushes and renames over the target (a symlink's target is what gets replaced), keeping the
// old file's mode and, where the process may, its owner. Destroying an uncommitted save removes the
// temporary file and leaves the old one intact. A read-only target (no write bit) cannot be saved
// over, not even by root; neither can a folder or anything but a plain file.
//
// The temporary file has no name until Commit() where the file system allows (O_TMPFILE), so a
// process killed while writing leaves nothing behind; elsewhere it is a named file that the next save
// into that folder removes once its writer is gone (host::SweepStaleTemps).
//
// A failed save leaves the cause as the last error (disk full, quota, read-only file system, ...),
// also when the writer gave up on its own after a failed write.
class AtomicSave {
public:
    struct Options {
        bool followLinks = true;     // false: a symlink is replaced by the file
        bool keepAttributes = true;  // false: the read-only check, mode and owner of the old file are ignored
        mode_t newFileMode = 0666;   // before the umask, for a file made new (or any, without keepAttributes)
    };

    AtomicSave() = default;
    ~AtomicSave();
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    bool Begin(const QString& devicePath);
    // The same for a host path (files of the program's own, outside the device's folders).
    bool BeginHost(const std::string& hostPath) { return BeginHost(hostPath, Options()); }
    bool BeginHost(const std::string& hostPath, const Options& options);
    // The temporary file, opened for binary writing.
    FILE* File() { return file_; }
    // Its descriptor, for libraries that write through their own (a dup() of it); -1 before Begin().
    int Descriptor() const { return fd_; }
    const std::string& TargetHostPath() const { return targetPath_; }
    // What to call the temporary file in a library's messages: its name where it has one, else the
    // target's.
    const std::string& TempHostPath() const { return tempPath_.empty() ? targetPath_ : tempPath_; }
    // Flushes and closes File(); false when any write to it failed.
    bool CloseFile();
    // Puts the new content in place. On failure the old file is untouched and the temporary file gone.
    bool Commit();
    // Drops the new content; the last error is left as it is.
    void Abandon();

private:
    bool Fail(int err);
    void ReportCause();
    bool PutInPlace();

    FILE* file_ = nullptr;
    int fd_ = -1;
    std::string tempPath_;  // empty while the temporary file has no name
    std::string targetPath_;
    Options options_;
    int error_ = 0;  // the first failure's errno
};

}  // namespace platform::fs
