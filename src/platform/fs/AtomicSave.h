#pragma once

#include <QString>
#include <cstdio>
#include <string>

namespace platform::fs {

// Replaces a file atomically: the new content goes to a temporary file in the same folder, which
// Commit() flushes and renames over the target (a symlink's target is what gets replaced), keeping the
// old file's mode and, where possible, its owner. Destroying an uncommitted save removes the temporary
// file and leaves the old one intact. A read-only target cannot be saved over, not even by root.
class AtomicSave {
public:
    AtomicSave() = default;
    ~AtomicSave();
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    bool Begin(const QString& devicePath);
    // The temporary file, opened for binary writing; libraries that open paths themselves (libtiff)
    // may use TempHostPath() instead after closing File() with CloseFile().
    FILE* File() { return file_; }
    const std::string& TempHostPath() const { return tempPath_; }
    bool CloseFile();
    bool Commit();
    void Abandon();

private:
    FILE* file_ = nullptr;
    std::string tempPath_;
    std::string targetPath_;
    bool failed_ = false;
};

}  // namespace platform::fs
