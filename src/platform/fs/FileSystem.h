#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <string>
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
    int64_t created = 0;   // seconds since the Unix epoch, UTC; the status change time where the host
    int64_t modified = 0;  // file system keeps no birth time
    int64_t accessed = 0;
};

struct FindEntry {
    QString name;  // file or folder name, no path
    uint32_t attributes = 0;
    uint64_t size = 0;
    FileTimes times;
    // Identity of the host file: equal pairs are the same file or folder. Host links can make a folder
    // its own descendant; walks of a folder tree use this to stop.
    uint64_t volume = 0;
    uint64_t fileIndex = 0;
};

// Lists the entries matching `pattern` — a device path whose last component may hold '*' and '?',
// matched without regard to case — sorted by name without regard to case; never "." or "..". Only
// files and folders are listed (no devices, pipes or sockets) and names the device cannot hold are
// skipped. In the root the storage cards are listed too, as folders with the temporary attribute.
// False (with an empty list) when the folder cannot be read.
// With FindDetail::Kinds only the name and the folder attribute are filled in, from the folder listing
// itself where the host gives the entry's type: a folder scan then costs no look-up per file.
enum class FindDetail { Full, Kinds };
bool FindFiles(const QString& pattern, std::vector<FindEntry>& entries, FindDetail detail = FindDetail::Full);
// All entries of the device folder `folder`, as FindFiles lists "folder\\*", from its host folder `host`
// already open as `fd`, which is closed; -1 when it could not be opened, errno saying why. A walk of a
// tree so looks at each folder through the descriptor it lists it with.
bool FindFilesInOpenFolder(int fd, const QString& folder, const std::string& host, std::vector<FindEntry>& entries,
                           FindDetail detail = FindDetail::Full);

// kInvalidAttributes when the path does not exist or cannot be mapped.
uint32_t GetAttributes(const QString& devicePath);
bool GetTimes(const QString& devicePath, FileTimes& times);
// True for a file that exists and is no folder.
bool IsFile(const QString& devicePath);
bool GetSize(const QString& devicePath, uint64_t& size);

// Removes or sets the read-only attribute (all write bits).
bool SetReadOnly(const QString& devicePath, bool readOnly);

// Opens a file for binary reading; null for anything but a plain file (a pipe would block forever).
FILE* OpenForReading(const QString& devicePath);

// Copies a file, replacing `to` unless failIfExists; a file is never copied onto itself (the same
// device and inode, whatever the path says) and a read-only target is not replaced. The target
// appears complete or not at all; a copy that replaces a file is flushed to disk before it does.
bool CopyFile(const QString& from, const QString& to, bool failIfExists);
// Copies a plain file to a new host file of the program's own (outside the device's folders), never
// over an existing one.
bool CopyFileToHost(const QString& from, const std::string& hostTarget);
// Moves a file, never over an existing target. Across file systems the file is copied to a temporary
// name in the target folder, flushed, linked in without replacing anything, and only then removed
// from where it was; a failure leaves the source whole and no partial target.
bool MoveFile(const QString& from, const QString& to);
// Deletes a file; fails for a read-only one and for folders.
bool DeleteFile(const QString& devicePath);
bool CreateDirectory(const QString& devicePath);

namespace detail {
// The rename that must not replace its target; tests put a failing one in to reach the fallbacks.
// Returns 0 or -1 with errno set, as renameat2 does. Null restores the system call.
using RenameNoReplaceFn = int (*)(const char* from, const char* to);
void SetRenameNoReplaceForTesting(RenameNoReplaceFn fn);
}  // namespace detail

}  // namespace platform::fs
