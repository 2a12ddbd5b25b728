#include "platform/fs/XdgFolders.h"

#include <cstdlib>

#include "platform/fs/HostFiles.h"

namespace platform::fs::xdg {

namespace {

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

}  // namespace platform::fs::xdg
