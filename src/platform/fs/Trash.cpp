#include "platform/fs/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QUrl>
#include <cerrno>
#include <cstdlib>

#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"

namespace platform::fs {

namespace {

// Bounds the search for a free name; after the last try the deletion fails with FileExists.
constexpr int kMaxNameTries = 1000;

detail::NowFn g_now = QDateTime::currentDateTime;

// Works on the text alone: "/a/b" gives "/a", "/a" gives "/" and a bare "a" gives ".".
std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A folder of the user's own, made with mode 0700 when missing; never reached through a link.
bool OwnFolder(const std::string& path) {
    // EEXIST is not yet success: whatever holds the name must still pass the check below, where
    // lstat() makes a link fail S_ISDIR.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Makes every missing folder of `path` (0700) and tells whether it is a folder now.
bool MakeFolders(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    // Ends the recursion, as the parent of "/" is "/" again.
    if (path.empty() || path == "/") return false;
    if (!MakeFolders(Parent(path))) return false;
    // EEXIST is accepted because another process may make the folder after the stat above.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// A relative XDG_DATA_HOME is ignored. Empty when there is no home folder either.
std::string DataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return xdg;
    const std::string home = host::HomeFolder();
    return home.empty() ? std::string() : home + "/.local/share";
}

// The highest folder above `folder` on the same file system: where a removable disk is mounted.
std::string TopFolderOf(const std::string& folder, dev_t device) {
    // Links are resolved first, so that cutting the last name off the text gives the real parent.
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return {};
    std::string top = real;
    std::free(real);
    // Climbs while the parent is on `device`: from "/mnt/usb/pics", with "/mnt" on another device,
    // it stops at "/mnt/usb".
    while (top != "/") {
        const std::string up = Parent(top);
        struct stat st;
        if (::stat(up.c_str(), &st) != 0 || st.st_dev != device) break;
        top = up;
    }
    return top;
}

// Creates what is missing, the trash itself before its two subfolders, and requires all three to
// be the user's own.
bool IsTrashReady(const std::string& trash) {
    return OwnFolder(trash) && OwnFolder(trash + "/files") && OwnFolder(trash + "/info");
}

std::string TrashOfFileSystem(const std::string& hostPath, dev_t device) {
    const std::string data = DataHome();
    struct stat st;
    // The home trash serves only files on the same device as the data folder.
    if (!data.empty() && MakeFolders(data) && ::stat(data.c_str(), &st) == 0 && st.st_dev == device) {
        const std::string trash = data + "/Trash";
        // An unusable home trash ends the search here; the top folder is not tried for this file
        // system.
        return IsTrashReady(trash) ? trash : std::string();
    }
    const std::string top = TopFolderOf(Parent(hostPath), device);
    if (top.empty()) return {};
    const std::string uid = std::to_string(::getuid());
    // An administrator's shared trash counts only when it is a real folder with the sticky bit.
    const std::string shared = (top == "/" ? "" : top) + "/.Trash";
    if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
        IsTrashReady(shared + "/" + uid))
        return shared + "/" + uid;
    // The per-user folder is tried when the shared one is absent, unsuitable or cannot be
    // prepared.
    const std::string own = (top == "/" ? "" : top) + "/.Trash-" + uid;
    return IsTrashReady(own) ? own : std::string();
}

constexpr size_t kNameMax = 255;
constexpr char kInfoSuffix[] = ".trashinfo";

// The entry's name for the attempt: the file's name, with ".N" before its extension from the second
// on, its stem cut (at a character's start) so that the info file's name stays within kNameMax.
std::string Candidate(const std::string& name, int attempt) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || name.size() - dot > 32) dot = name.size();
    std::string stem = name.substr(0, dot);
    const std::string extension = name.substr(dot);
    const std::string number = attempt == 1 ? std::string() : "." + std::to_string(attempt);
    const size_t room = kNameMax - (sizeof kInfoSuffix - 1) - extension.size() - number.size();
    if (stem.size() > room) {
        size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    return stem + number + extension;
}

int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only errors that mean the flag or the call is unsupported lead to the plain rename; EEXIST
    // and the rest go straight back to the caller.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return -1;
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// The info file first, made exclusively, so that two deletions never take one name; then the file.
bool MoveIntoTrash(const std::string& hostPath, const std::string& trash) {
    const std::string name = BaseName(hostPath);
    char* real = ::realpath(Parent(hostPath).c_str(), nullptr);
    const std::string original = real ? std::string(real) + (std::string(real) == "/" ? "" : "/") + name : hostPath;
    std::free(real);
    const QByteArray info =
        QByteArrayLiteral("[Trash Info]\nPath=") +
        QUrl::toPercentEncoding(QString::fromUtf8(original.c_str()), QByteArrayLiteral("/")) +
        QByteArrayLiteral("\nDeletionDate=") +
        g_now().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + '\n';
    for (int attempt = 1; attempt <= kMaxNameTries; ++attempt) {
        const std::string entry = Candidate(name, attempt);
        const std::string infoPath = trash + "/info/" + entry + ".trashinfo";
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            SetLastErrorFromErrno(errno);
            return false;
        }
        const bool written = host::WriteAll(fd, info.constData(), size_t(info.size()));
        const int err = errno;
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.c_str());
            SetLastErrorFromErrno(written ? errno : err);
            return false;
        }
        if (RenameNoReplace(hostPath, trash + "/files/" + entry) == 0) return true;
        const int renameErr = errno;
        ::unlink(infoPath.c_str());
        if (renameErr == EEXIST) continue;
        SetLastErrorFromErrno(renameErr);
        return false;
    }
    SetLastError(ErrorCode::FileExists);
    return false;
}

}  // namespace

namespace detail {
std::string TrashFolderFor(const std::string& hostPath) {
    struct stat st;
    if (::lstat(hostPath.c_str(), &st) != 0) return {};
    return TrashOfFileSystem(hostPath, st.st_dev);
}
void SetClockForTesting(NowFn now) {
    g_now = now ? now : QDateTime::currentDateTime;
}
}  // namespace detail

bool CanGoToTrash(const QString& devicePath) {
    std::string host;
    struct stat link;
    return ToHostPath(devicePath, host) && ::lstat(host.c_str(), &link) == 0 &&
           !TrashOfFileSystem(host, link.st_dev).empty();
}

bool DeleteToTrash(const QString& devicePath, bool permanentAllowed) {
    std::string host;
    if (!ToHostPath(devicePath, host)) {
        SetLastError(ErrorCode::PathNotFound);
        return false;
    }
    struct stat st, link;
    if (::stat(host.c_str(), &st) != 0 || ::lstat(host.c_str(), &link) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode) || host::IsReadOnlyMode(st.st_mode)) {
        SetLastError(ErrorCode::AccessDenied);
        return false;
    }
    // A link goes to the trash itself, on its own file system; what it names stays.
    const std::string trash = TrashOfFileSystem(host, link.st_dev);
    if (!trash.empty()) return MoveIntoTrash(host, trash);
    if (!permanentAllowed) {
        SetLastError(ErrorCode::NotSupported);
        return false;
    }
    if (::unlink(host.c_str()) != 0) {
        SetLastErrorFromErrno(errno);
        return false;
    }
    return true;
}

}  // namespace platform::fs
