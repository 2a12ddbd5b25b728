#include <vector>
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orvanel-test-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests make files read-only; give the write bits back so the folder can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // A folder gets its bits before the iterator moves on into it, so its contents can then be
        // listed.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(path_, ec);
}

namespace {
const char* const kUserVars[] = {"ORVANEL_REGISTRY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                 "XDG_STATE_HOME",   "XDG_CACHE_HOME"};
}

PrivateUserFolders::PrivateUserFolders(const std::string& base)
    : store_(base + "/config/orvanel/registry.reg") {
    std::filesystem::create_directories(base + "/run");
    std::filesystem::permissions(base + "/run", std::filesystem::perms::owner_all);
    const std::string values[kVars] = {store_,        base + "/config", base + "/data",
                                       base + "/run", base + "/state",  cache_.path()};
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
    // An empty variable counts as unset.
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

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string AnimatedGif(int w, int h, int frames, int loops, int delayCs) {
    std::string g = "GIF89a";
    auto le16 = [&g](int v) {
        g += char(v & 0xff);
        g += char((v >> 8) & 0xff);
    };
    le16(w);
    le16(h);
    g += char(0xF1);  // global colour table of 4 entries
    g += '\0';
    g += '\0';
    const unsigned char palette[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    g.append(reinterpret_cast<const char*>(palette), 12);
    g += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
    le16(loops);
    g += '\0';
    for (int f = 0; f < frames; ++f) {
        g += "\x21\xF9\x04";
        g += char(0x04);  // dispose: keep
        le16(delayCs);
        g += '\0';
        g += '\0';
        g += ',';
        le16(0);
        le16(0);
        le16(w);
        le16(h);
        g += '\0';
        g += char(2);  // LZW minimum code size
        // Three-bit codes throughout: a clear code before every pair keeps the table from growing.
        std::vector<int> codes;
        for (int p = 0; p < w * h; p += 2) {
            codes.push_back(4);
            codes.push_back(f);
            if (p + 1 < w * h) codes.push_back(f);
        }
        codes.push_back(5);
        std::string data;
        unsigned bits = 0, have = 0;
        for (int c : codes) {
            bits |= unsigned(c) << have;
            have += 3;
            while (have >= 8) {
                data += char(bits & 0xff);
                bits >>= 8;
                have -= 8;
            }
        }
        if (have) data += char(bits & 0xff);
        for (size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            g += char(block.size());
            g += block;
        }
        g += '\0';
    }
    g += ';';
    return g;
}


}  // namespace testsupport
