#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "AppFixture.h"
#include "app/commands/CommandDialogs.h"
#include "platform/ui/ScriptedUi.h"

class COvViewDoc;
class Image;

namespace app {
class CViewerApp;
class CMainFrame;
}  // namespace app

namespace apptest {

// Answers the commands' dialogs from queues, as ScriptedUi answers its questions; an empty queue
// cancels.
class StandInDialogs : public app::CommandDialogs {
public:
    struct Browse {
        QString caption;
        bool showRecursive = false;
    };
    std::deque<FolderChoice> folders;
    std::deque<AlbumInfo> albumInfos;  // the texts OK gives back
    std::vector<Browse> browsed;
    std::vector<AlbumInfo> albumInfoShown;
    int optionsShown = 0;
    std::deque<int> jpegQualities;  // what OK sets; an empty queue cancels

    bool BrowseFolder(QWidget*, const QString& caption, bool showRecursive, FolderChoice& choice) override;
    bool EditAlbumInfo(AlbumInfo& info) override;
    bool EditPictureInfo(Image&, QString&, QString&) override { return false; }
    bool EditOptions(Settings& settings) override;
};

// Questions and save dialogs under which something else happens before they are answered, as a
// glide's last tick or a hand-over could.
class ChangingUi : public platform::ui::ScriptedUi {
public:
    std::function<void()> underIt;
    platform::ui::Answer MessageBox(const QString& text, const QString& caption, platform::ui::Buttons buttons,
                                    platform::ui::Icon icon) override {
        if (underIt) underIt();
        return ScriptedUi::MessageBox(text, caption, buttons, icon);
    }
    bool SaveFileDialog(const platform::ui::FileDialogOptions& options, QString& path, int& filterIndex) override {
        if (underIt) underIt();
        return ScriptedUi::SaveFileDialog(options, path, filterIndex);
    }
};

// Every file below a folder with a digest of its bytes and its mode, to show that nothing a case did
// not ask to change has changed.
using FileHashes = std::map<std::string, std::string>;
FileHashes HashFiles(const std::string& folder);
// The entries that differ: "+name" added, "-name" gone, "*name" changed.
std::vector<std::string> Changes(const FileHashes& before, const FileHashes& after);

// An album of the folder \Pics with the commands' ui and dialogs answered by the test.
class CommandsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // \Pics\p0.jpg ... of that size, as a new album with picture `current` current.
    app::CMainFrame& OpenPictures(int count, int width = 64, int height = 48, int current = 0);
    COvViewDoc& Album();
    Image& Picture(int index);
    void Run(int command);
    // The picture files below the device root, without the user's folders.
    FileHashes Files() const { return HashFiles(box.root() + "/Pics"); }
    std::vector<platform::ui::ScriptedUi::Call> Messages() const {
        return ui.callsOf(platform::ui::ScriptedUi::Kind::MessageBox);
    }

    Sandbox box;
    platform::ui::ScriptedUi ui;
    StandInDialogs dialogs;
    std::unique_ptr<app::CViewerApp> viewer;
};

}  // namespace apptest
