#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// Host-side helpers shared by the file operations and the atomic save.
namespace platform::fs::host {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The device's read-only attribute: no write bit at all. Checked by us, since root ignores modes.
inline bool IsReadOnlyMode(mode_t mode) {
    return (mode & kWriteBits) == 0;
}

// Follows symlinks to the file they finally name, which need not exist yet. False for a loop.
bool ResolveLinks(const std::string& path, std::string& resolved);

// Temporary files of a save are named ".NAME.tmp-XXXXXX" beside their target (same folder, so a
// rename over the target is atomic). Their writer holds an exclusive flock() on them for as long as
// it lives, so one that is not locked was left by a writer that died, and SweepStaleTemps() removes
// it.

// A fresh named temporary file beside `target`, created with mode 0600 and locked. Returns the
// descriptor, or -1 with errno set.
int CreateTempBeside(const std::string& target, std::string& tempPath);
// A temporary file without a name in the folder of `target` (O_TMPFILE), locked: a writer that dies
// leaves nothing. -1 with errno set where the file system or the kernel cannot make one.
int CreateUnnamedTempBeside(const std::string& target);
// Puts an unnamed temporary file in place as `target`. A new target is linked straight to its name. A
// file that is replaced needs a temporary name and a rename; both run in a child process, so a kill of
// this one between the two cannot leave the temporary name behind. False with errno set.
bool PutUnnamedTempInPlace(int fd, const std::string& target);
// Removes the temporary files in `folder` whose writer has gone (no lock held), of this user only.
void SweepStaleTemps(const std::string& folder);
// True for a name of the form above.
bool IsTempName(const std::string& name);

// Writes all of `size` bytes, retrying after interruptions; false on any write error.
bool WriteAll(int fd, const void* data, size_t size);

// Opens a plain file for reading without ever blocking on it (a pipe named like a picture would hang a
// reader), then makes the descriptor blocking. -1 with the last error set for anything else.
int OpenPlainFile(const std::string& path);
// The same as a binary stream; null with the last error set.
FILE* OpenPlainStream(const std::string& path);

// Reads from `fd` to its end into `bytes`, retrying after interruptions. False with errno set on a read
// error, or EFBIG when more than `limit` bytes come.
bool ReadAll(int fd, size_t limit, std::string& bytes);

// Folders a walk of a tree never enters: /proc, /sys and /dev by path, and anything on a kernel's
// pseudo file system (proc, sysfs, devpts, cgroups, debugfs, ...) wherever it is mounted.
bool IsPseudoFileSystem(const std::string& path);
// The two halves of that: the path is one of those three or below one; the open file or folder lies on
// a pseudo file system.
bool IsPseudoPath(const std::string& path);
bool IsOnPseudoFileSystem(int fd);
// True for a symbolic link itself (not followed).
bool IsLink(const std::string& path);

// Makes every host call here and in FileSystem.cpp act as if `paths` had mode 0000 for a user without
// privileges: each cannot be opened or listed, what lies below cannot even be looked at (EACCES).
// Root ignores modes, so tests of a refused read set this instead. Empty: off.
namespace detail {
void SetUnreadableForTesting(std::vector<std::string> paths);
}
// Whether that seam refuses `path`: opening or listing it (`look` false), or looking it up (true).
bool RefusedForTesting(const std::string& path, bool look);

// The user's home folder: $HOME when it is absolute, else the password database's entry; "" if none.
std::string HomeFolder();

// The folder part of a host path: "." for a bare name, "/" for a name in the root.
std::string FolderPart(const std::string& path);

// Makes a rename in `folder` durable; failures are ignored (not every file system can).
void SyncFolderOf(const std::string& path);

// What a save calls to make its bytes durable, and whether it may create unnamed temporary files. The
// program never changes them; tests record the calls, or take the named route that file systems without
// unnamed files (FAT) get.
struct SaveSeams {
    int (*fsync)(int fd);
    bool unnamedTemps;
};
SaveSeams& Seams();

}  // namespace platform::fs::host
