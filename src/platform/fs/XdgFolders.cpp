/*
 * Finds the base folders from the environment on each call, keeping nothing between calls. The
 * single-folder functions share AbsoluteVariable for the check, while DataDirs splits and checks
 * its list itself.
 */
#include "platform/fs/XdgFolders.h"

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

std::string RuntimeDir() {
    const char* value = AbsoluteVariable("XDG_RUNTIME_DIR");
    return value ? value : std::string();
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
