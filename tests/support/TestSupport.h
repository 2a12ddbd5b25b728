#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <string>

namespace testsupport {

// A fresh temporary folder, removed with its contents when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Points the settings store and the XDG folders of this process into `base` for the object's life:
// base/config/orvanel/registry.reg, base/config, base/data, base/run (0700), base/state, and a cache
// folder of its own outside `base`, so a walk of a device root that holds `base` finds no cache
// entries. The previous values come back afterwards, so no test touches the user's real settings,
// caches or desktop files.
class PrivateUserFolders {
public:
    explicit PrivateUserFolders(const std::string& base);
    ~PrivateUserFolders();
    PrivateUserFolders(const PrivateUserFolders&) = delete;
    PrivateUserFolders& operator=(const PrivateUserFolders&) = delete;
    const std::string& store() const { return store_; }

private:
    static constexpr int kVars = 6;
    std::string store_;
    TempDir cache_;
    std::string saved_[kVars];
    bool had_[kVars] = {};
};

// The folder of real-world codec test files, or "" when it is absent (tests then GTEST_SKIP() with
// kTestImagesAbsent, which scripts/test counts).
std::string TestImagesDir();
inline constexpr char kTestImagesAbsent[] =
    "the real-world test pictures are absent: set ORVANEL_TESTIMAGES to their folder (see README)";

// The control `id` among a dialog dump's "controls"; empty when there is none.
QJsonObject DumpedControl(const QJsonArray& controls, int id);

bool WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// A GIF89a of `frames` flat w × h frames, frame i in palette colour i (red, green, blue, white), with
// the NETSCAPE loop extension (0 = for ever) and each frame's delay in hundredths of a second.
std::string AnimatedGif(int w, int h, int frames, int loops, int delayCs);

}  // namespace testsupport
