#include "CommandsTestSupport.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <filesystem>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

namespace apptest {

bool StandInDialogs::BrowseFolder(QWidget*, const QString& caption, bool showRecursive, FolderChoice& choice) {
    // Recorded before the queue is looked at, so a cancelled dialog counts as shown too.
    browsed.push_back({caption, showRecursive});
    if (folders.empty()) return false;
    choice = folders.front();
    folders.pop_front();
    return true;
}

bool StandInDialogs::EditAlbumInfo(AlbumInfo& info) {
    albumInfoShown.push_back(info);
    if (albumInfos.empty()) return false;
    const AlbumInfo answer = albumInfos.front();
    albumInfos.pop_front();
    // Only the three texts are taken from the queued answer; whatever else info holds stays as the
    // caller filled it.
    info.title = answer.title;
    info.author = answer.author;
    info.description = answer.description;
    return true;
}

bool StandInDialogs::EditOptions(Settings& settings) {
    ++optionsShown;
    if (jpegQualities.empty()) return false;
    settings.jpegQuality = jpegQualities.front();
    jpegQualities.pop_front();
    return true;
}

FileHashes HashFiles(const std::string& folder) {
    FileHashes hashes;
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec)) return hashes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
        const std::string path = entry.path().string();
        struct stat st;
        // lstat looks at a symbolic link itself, so a link is recorded by its own mode and not by
        // its target's bytes.
        if (::lstat(path.c_str(), &st) != 0) continue;
        // Folders get an entry with the mode alone, so a folder that appears or vanishes shows up
        // in Changes() like a file.
        std::string digest = std::to_string(st.st_mode);
        if (S_ISREG(st.st_mode)) {
            const std::string bytes = testsupport::ReadFile(path);
            digest += ' ' + QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
                                .toHex()
                                .toStdString();
        }
        // The + 1 drops the slash after the folder: "/t/Pics/Dest/p0.jpg" below "/t/Pics" becomes
        // "Dest/p0.jpg". The folder must therefore be given without a trailing slash.
        hashes[path.substr(folder.size() + 1)] = digest;
    }
    return hashes;
}

std::vector<std::string> Changes(const FileHashes& before, const FileHashes& after) {
    std::vector<std::string> changes;
    for (const auto& [name, digest] : before) {
        auto it = after.find(name);
        if (it == after.end())
            changes.push_back("-" + name);
        else if (it->second != digest)
            changes.push_back("*" + name);
    }
    // Additions follow all removals and changes, each group in name order; tests compare the list
    // as a whole.
    for (const auto& [name, digest] : after)
        if (!before.count(name)) changes.push_back("+" + name);
    return changes;
}

void CommandsFixture::SetUp() {
    platform::ui::SetUi(&ui);
    app::SetCommandDialogs(&dialogs);
    viewer = std::make_unique<app::CViewerApp>(QString());
}

void CommandsFixture::TearDown() {
    // The viewer goes first, while the ui and dialogs it was created with are still installed.
    viewer.reset();
    app::SetCommandDialogs(nullptr);
    platform::ui::SetUi(nullptr);
}

app::CMainFrame& CommandsFixture::OpenPictures(int count, int width, int height, int current) {
    for (int i = 0; i < count; ++i) box.WriteJpeg(QStringLiteral("Pics/p%1.jpg").arg(i), width, height);
    viewer->OpenPicturePath(QStringLiteral("\\Pics\\p%1.jpg").arg(current), false);
    EXPECT_NE(viewer->MainFrame(), nullptr);
    return *viewer->MainFrame();
}

COvViewDoc& CommandsFixture::Album() {
    return *viewer->Album();
}

Image& CommandsFixture::Picture(int index) {
    return *Album().GetPictures()[size_t(index)];
}

void CommandsFixture::Run(int command) {
    viewer->MainFrame()->ExecuteCommand(command);
}

}  // namespace apptest
