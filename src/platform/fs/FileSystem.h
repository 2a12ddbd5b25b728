#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform::fs {

// Attribute bits as the device reports them.
enum Attribute : uint32_t {
    kAttrReadOnly = 0x01,
    kAttrDirectory = 0x10,
    kAttrTemporary = 0x100,  // storage cards
};
constexpr uint32_t kInvalidAttributes = 0xFFFFFFFFu;

struct FileTimes {
    int64_t created = 0;   // seconds since the Unix epoch, UTC
    int64_t modified = 0;
    int64_t accessed = 0;
};

struct FindEntry {
    QString name;          // file or folder name, no path
    uint32_t attributes = 0;
    uint64_t size = 0;
    FileTimes times;
};

// Lists the entries matching `pattern` — a device path whose last component may hold '*' and '?',
// matched without regard to case — sorted by name without regard to case; never "." or "..". In the
// root the storage cards are listed too. False (with an empty list) when the folder cannot be read.
bool FindFiles(const QString& pattern, std::vector<FindEntry>& entries);

// kInvalidAttributes when the path does not exist or cannot be mapped.
uint32_t GetAttributes(const QString& devicePath);
bool GetTimes(const QString& devicePath, FileTimes& times);
bool GetSize(const QString& devicePath, uint64_t& size);

// Removes or sets the read-only attribute (all write bits).
bool SetReadOnly(const QString& devicePath, bool readOnly);

// Copies a file, replacing `to` unless failIfExists; a file is never copied onto itself.
bool CopyFile(const QString& from, const QString& to, bool failIfExists);
// Moves a file, never over an existing target; works across file systems.
bool MoveFile(const QString& from, const QString& to);
// Deletes a file; fails for a read-only one.
bool DeleteFile(const QString& devicePath);
bool CreateDirectory(const QString& devicePath);

}  // namespace platform::fs
