#include "platform/fs/XdgFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/fs/HostFiles.h"

namespace platform::fs::xdg {

namespace {

// The result points into the environment, so callers copy it into a string at once.
const char* AbsoluteVariable(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value == '/' ? value : nullptr;
}

std::string BaseFolder(const char* variable, const char* belowHome) {
    if (const char* value = AbsoluteVariable(variable)) return value;
    const std::string home = host::HomeFolder();
    return home.empty() ? std::string() : home + "/" + belowHome;
}

}  // namespace

std::string ConfigHome() {
    return BaseFolder("XDG_CONFIG_HOME", ".config");
}

std::string DataHome() {
    return BaseFolder("XDG_DATA_HOME", ".local/share");
}

std::string CacheHome() {
    return BaseFolder("XDG_CACHE_HOME", ".cache");
}

std::string StateHome() {
    return BaseFolder("XDG_STATE_HOME", ".local/state");
}

std::string RuntimeDir() {
    const char* value = AbsoluteVariable("XDG_RUNTIME_DIR");
    return value ? value : std::string();
}

void ProvideRuntimeDir() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value && *value) return;
    const std::string cache = CacheHome();
    if (cache.empty()) return;
    // The cache folder's parents as the user's own folders are made; the run folder itself private.
    for (size_t slash = cache.find('/', 1); slash != std::string::npos; slash = cache.find('/', slash + 1))
        ::mkdir(cache.substr(0, slash).c_str(), 0700);
    ::mkdir(cache.c_str(), 0700);
    const std::string folder = cache + "/orvanel-run";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
    struct stat st;
    // Never through a symlink, never a folder of someone else's.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return;
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

std::vector<std::string> DataDirs() {
    std::vector<std::string> dirs;
    if (const char* value = std::getenv("XDG_DATA_DIRS")) {
        const std::string list = value;
        size_t start = 0;
        // With "/a/:b::/c" this keeps "/a" and "/c", dropping the relative and the empty entry.
        // The last piece sets start to size + 1, which ends the loop.
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            std::string dir = list.substr(start, end - start);
            while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
            if (!dir.empty() && dir[0] == '/') dirs.push_back(dir);
            start = end + 1;
        }
    }
    // Also reached when the variable is set but holds no absolute entry.
    if (dirs.empty()) dirs = {"/usr/local/share", "/usr/share"};
    return dirs;
}

}  // namespace platform::fs::xdg
