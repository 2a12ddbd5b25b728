#include "platform/fs/HostFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/LastError.h"

namespace platform::fs::host {

// Gives a folder that can be opened in every case: "f" yields ".", "/f" yields "/" and "/a/f"
// yields "/a".
std::string FolderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// TempPrefixFor writes this marker and IsTempName looks for it, so both must agree or leftovers
// are never swept.
constexpr char kTempMarker[] = ".tmp-";
constexpr size_t kTempSuffixChars = 6;

// "/a/f.txt" becomes "/a/.f.txt.tmp-". With the longest kept name the result is 1 + 200 + 5 + 6 =
// 212 bytes, below the usual limit of 255.
std::string TempPrefixFor(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // Stay within the host's name length for long names; the temporary name is never shown.
    if (name.size() > 200) name.resize(200);
    return folder + "." + name + kTempMarker;
}

// True when `fd` is still the file named `path`: a sweeper may have taken the name between its
// creation and our lock.
bool StillNamed(int fd, const std::string& path) {
    struct stat mine, named;
    // Inode numbers are unique only within one device, so both are compared. lstat keeps a link
    // put at the name from passing as the file.
    return ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
           mine.st_dev == named.st_dev;
}

std::string RandomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTempSuffixChars];
    if (::getentropy(bytes, sizeof bytes) != 0) {
        const uint64_t seed = uint64_t(::getpid()) * 0x9E3779B97F4A7C15ull ^ uint64_t(std::time(nullptr));
        for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = uint8_t(seed >> (8 * i));
    }
    std::string out;
    for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
    return out;
}

}  // namespace

// Follows links in the last component only. A name that lstat cannot find counts as resolved, so a
// new file or a dangling link's target can still be created.
bool ResolveLinks(const std::string& path, std::string& resolved) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            resolved = p;
            return true;
        }
        // Some file systems report size 0 for a link. The extra byte exposes a link that grew
        // since lstat: a full buffer is refused, not used cut short.
        std::vector<char> buffer(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t n = ::readlink(p.c_str(), buffer.data(), buffer.size());
        if (n < 0 || size_t(n) >= buffer.size()) return false;
        const std::string target(buffer.data(), size_t(n));
        // A relative target counts from the link's folder: "/a/link" to "../b/f" gives
        // "/a/../b/f".
        p = !target.empty() && target[0] == '/' ? target : FolderPart(p) + "/" + target;
    }
    errno = ELOOP;
    return false;
}

int CreateTempBeside(const std::string& target, std::string& tempPath) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string temp = TempPrefixFor(target) + std::string(kTempSuffixChars, 'X');
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        // A sweeper can lock or remove the file before this lock is taken; such a file is given up
        // and another name tried. The caller gets the lock along with the descriptor.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, temp)) {
            tempPath = temp;
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

SaveSeams& Seams() {
    static SaveSeams seams{::fsync, true};
    return seams;
}

int CreateUnnamedTempBeside(const std::string& target) {
    if (!Seams().unnamedTemps) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // Naming it later goes through /proc; without /proc the file could never be put in place.
    if (::access("/proc/self/fd", X_OK) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    const int fd = ::open(FolderPart(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

namespace {

// Links `self` (a /proc/self/fd path) to `temp` and renames that over `target` in a child process that
// shares nothing with this one but the descriptor: if this process is killed meanwhile, the child
// still finishes both steps. 0 or an errno value.
int LinkAndRenameInChild(const std::string& self, const std::string& temp, const std::string& target) {
    const char* from = self.c_str();
    const char* named = temp.c_str();
    const char* to = target.c_str();
    // The child runs on this process's memory until it ends; no signal handler may run in it.
    sigset_t all, old;
    ::sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &old);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    const pid_t pid = ::fork();  // the sanitizers' run-time does not follow a child on shared memory
#else
    const pid_t pid = ::vfork();
#endif
    if (pid == 0) {
        if (::linkat(AT_FDCWD, from, AT_FDCWD, named, AT_SYMLINK_FOLLOW) != 0) ::_exit(errno);
        if (::rename(named, to) != 0) {
            const int err = errno;
            ::unlink(named);
            ::_exit(err);
        }
        ::_exit(0);
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    if (pid < 0) {
        // No child to be had: both steps here, as any writer without one would.
        if (::linkat(AT_FDCWD, from, AT_FDCWD, named, AT_SYMLINK_FOLLOW) != 0) return errno;
        if (::rename(named, to) != 0) {
            const int err = errno;
            ::unlink(named);
            return err;
        }
        return 0;
    }
    int status = 0;
    pid_t reaped;
    while ((reaped = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (reaped == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : EIO;
    // Reaped elsewhere (children ignored): the target tells whether it is this file now.
    struct stat mine, there;
    if (::stat(from, &mine) == 0 && ::stat(to, &there) == 0 && mine.st_dev == there.st_dev &&
        mine.st_ino == there.st_ino)
        return 0;
    ::unlink(named);
    return EIO;
}

}  // namespace

bool PutUnnamedTempInPlace(int fd, const std::string& target) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const int err = LinkAndRenameInChild(self, TempPrefixFor(target) + RandomSuffix(), target);
        if (err != EEXIST) {
            errno = err;
            return err == 0;
        }
    }
    errno = EEXIST;
    return false;
}

bool IsTempName(const std::string& name) {
    const size_t marker = name.rfind(kTempMarker);
    // A marker below index 2 leaves no target name between the leading dot and the marker.
    // ".a.tmp-Ab12Cd" has it at 2, so its suffix starts at 2 + 5 = 7.
    if (name.size() < 2 || name[0] != '.' || marker == std::string::npos || marker < 2) return false;
    const size_t suffix = marker + sizeof kTempMarker - 1;
    if (name.size() - suffix != kTempSuffixChars) return false;
    return std::all_of(name.begin() + long(suffix), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void SweepStaleTemps(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const int dirFd = ::dirfd(dir);
    while (const struct dirent* entry = ::readdir(dir)) {
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
        if (!IsTempName(entry->d_name)) continue;
        // Where the entry type is unknown this may be a pipe or a link: O_NONBLOCK avoids waiting
        // on the first, O_NOFOLLOW refuses the second.
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st;
        // Holding the lock means no writer holds it: the file is ours to remove.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, folder + "/" + entry->d_name))
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

void SyncFolderOf(const std::string& path) {
    const int fd = ::open(FolderPart(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    Seams().fsync(fd);
    ::close(fd);
}

bool WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    for (size_t done = 0; done < size;) {
        const ssize_t w = ::write(fd, p + done, size - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Stops here, as a write that makes no progress would loop forever.
        if (w == 0) return false;
        done += size_t(w);
    }
    return true;
}

namespace {
std::vector<std::string> g_unreadable;

bool IsBelow(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path[folder.size()] == '/' || folder.back() == '/');
}

constexpr long kPseudoTypes[] = {
    0x9fa0,      // proc
    0x62656572,  // sysfs
    0x1cd1,      // devpts
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0x27e0eb,    // cgroup
    0x63677270,  // cgroup2
    0xcafe4a11,  // bpf
    0x62656570,  // configfs
    0x6165676c,  // pstore
    0xde5e81e4,  // efivarfs
    0x65735543,  // fusectl
    0x42494e4d,  // binfmt_misc
    0x19800202,  // mqueue
};
}  // namespace

namespace detail {
void SetUnreadableForTesting(std::vector<std::string> paths) {
    g_unreadable = std::move(paths);
}
}  // namespace detail

bool RefusedForTesting(const std::string& path, bool look) {
    for (const std::string& folder : g_unreadable) {
        if (IsBelow(path, folder) || (!look && path == folder)) {
            errno = EACCES;
            return true;
        }
    }
    return false;
}

namespace {
bool IsPseudoType(const struct statfs& s) {
    for (long type : kPseudoTypes)
        if (long(s.f_type) == type) return true;
    return false;
}
}  // namespace

bool IsPseudoPath(const std::string& path) {
    for (const char* pseudo : {"/proc", "/sys", "/dev"}) {
        const size_t n = std::char_traits<char>::length(pseudo);
        if (path.compare(0, n, pseudo) == 0 && (path.size() == n || path[n] == '/')) return true;
    }
    return false;
}

bool IsPseudoFileSystem(const std::string& path) {
    if (IsPseudoPath(path)) return true;
    struct statfs s;
    return ::statfs(path.c_str(), &s) == 0 && IsPseudoType(s);
}

bool IsOnPseudoFileSystem(int fd) {
    struct statfs s;
    return ::fstatfs(fd, &s) == 0 && IsPseudoType(s);
}

bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int OpenPlainFile(const std::string& path) {
    if (RefusedForTesting(path, false)) {
        SetLastErrorFromErrno(EACCES);
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // A socket cannot be opened at all (ENXIO); say what it is rather than what open() thought.
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            SetLastError(ErrorCode::NotPlainFile);
        else
            SetLastErrorFromErrno(err);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(S_ISDIR(st.st_mode) ? ErrorCode::AccessDenied : ErrorCode::NotPlainFile);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadAll(int fd, size_t limit, std::string& bytes) {
    bytes.clear();
    struct stat st;
    // The size only saves reallocations; the limit is enforced on the bytes read, since the file
    // may grow meanwhile.
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && size_t(st.st_size) <= limit)
        bytes.reserve(size_t(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        // Exactly `limit` bytes pass, one more fails with EFBIG. On failure `bytes` keeps what was
        // read before.
        if (bytes.size() + size_t(n) > limit) {
            errno = EFBIG;
            return false;
        }
        bytes.append(buffer, size_t(n));
    }
}

// The stream takes over the descriptor, so fclose ends both; if fdopen fails it is still ours to
// close.
FILE* OpenPlainStream(const std::string& path) {
    const int fd = OpenPlainFile(path);
    if (fd < 0) return nullptr;
    FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        SetLastErrorFromErrno(errno);
        ::close(fd);
    }
    return file;
}

std::string HomeFolder() {
    // An unset, empty or relative HOME falls through to the user database; the result is empty
    // when that has no entry either.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    std::vector<char> buffer(16384);
    struct passwd pw;
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace platform::fs::host
