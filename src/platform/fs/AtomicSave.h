#pragma once

#include <QString>
#include <cstdio>
#include <string>

namespace platform::fs {

// Replaces a file atomically: the new content goes to a temporary file in the same folder, which
// Commit() flushes and renames over the target (a symlink's target is what gets replaced), keeping the
// old file's mode and, where the process may, its owner. Destroying an uncommitted save removes the
// temporary file and leaves the old one intact. A read-only target (no write bit) cannot be saved
// over, not even by root; neither can a folder or anything but a plain file.
class AtomicSave {
public:
    AtomicSave() = default;
    ~AtomicSave();
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    bool Begin(const QString& devicePath);
    // The same for a host path (files of the program's own, outside the device's folders).
    bool BeginHost(const std::string& hostPath);
    // The temporary file, opened for binary writing; libraries that open paths themselves (libtiff)
    // may use TempHostPath() instead after closing File() with CloseFile().
    FILE* File() { return file_; }
    const std::string& TempHostPath() const { return tempPath_; }
    const std::string& TargetHostPath() const { return targetPath_; }
    // Flushes and closes File(); false when any write to it failed.
    bool CloseFile();
    // Puts the new content in place. On failure the old file is untouched and the temporary file gone.
    bool Commit();
    void Abandon();

private:
    FILE* file_ = nullptr;
    std::string tempPath_;
    std::string targetPath_;
    bool failed_ = false;
};

}  // namespace platform::fs
