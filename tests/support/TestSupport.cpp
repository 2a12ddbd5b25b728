#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvanel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests make files read-only; give the write bits back so the folder can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

namespace {
const char* const kUserVars[] = {"ORVANEL_REGISTRY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                 "XDG_STATE_HOME"};
}

PrivateUserFolders::PrivateUserFolders(const std::string& base)
    : store_(base + "/config/orvanel/registry.reg") {
    std::filesystem::create_directories(base + "/run");
    std::filesystem::permissions(base + "/run", std::filesystem::perms::owner_all);
    const std::string values[kVars] = {store_, base + "/config", base + "/data", base + "/run", base + "/state"};
    for (int i = 0; i < kVars; ++i) {
        const char* old = std::getenv(kUserVars[i]);
        had_[i] = old != nullptr;
        if (old) saved_[i] = old;
        setenv(kUserVars[i], values[i].c_str(), 1);
    }
}

PrivateUserFolders::~PrivateUserFolders() {
    for (int i = 0; i < kVars; ++i) {
        if (had_[i])
            setenv(kUserVars[i], saved_[i].c_str(), 1);
        else
            unsetenv(kUserVars[i]);
    }
}

std::string TestImagesDir() {
    const char* dir = std::getenv("ORVANEL_TESTIMAGES");
    if (!dir || !*dir) dir = ORVANEL_TESTIMAGES_DEFAULT;
    if (std::filesystem::exists(std::filesystem::path(dir) / "MANIFEST.tsv")) return dir;
    return {};
}

QJsonObject DumpedControl(const QJsonArray& controls, int id) {
    for (const QJsonValue& c : controls)
        if (c.toObject()[QStringLiteral("id")].toInt() == id) return c.toObject();
    return {};
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
