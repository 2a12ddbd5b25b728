#include <sys/stat.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <filesystem>

#include "CommandsTestSupport.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "app/startup/KeepSettings.h"
#include "core/Image.h"
#include "platform/registry/Registry.h"
#include "res/CommandIds.h"
#include "settings/Settings.h"
#include "support/TestSupport.h"

using platform::ui::Answer;
using platform::ui::ScriptedUi;

namespace {

class AlbumCommands : public apptest::CommandsFixture {
protected:
    // Names in row order, so comparing them also checks where pictures were inserted or moved.
    QStringList Names() {
        QStringList names;
        for (const auto& p : Album().GetPictures()) names << p->GetName();
        return names;
    }
    std::vector<int> Selected() {
        std::vector<int> rows;
        for (int i = 0; i < Album().GetPictureCount(); ++i)
            if (Album().IsPictureSelected(i)) rows.push_back(i);
        return rows;
    }
};

TEST_F(AlbumCommands, AddPictureAppendsTheChosenFileAndMakesItCurrent) {
    OpenPictures(2);
    box.WriteJpeg(QStringLiteral("Other/New.JPEG"), 8, 8);
    ui.QueueOpenFile(QStringLiteral("\\Other\\New.JPEG"), 2);
    Run(res::ID_ADD_PICTURE);
    // If no dialog was opened, at() throws and the test fails here instead of reading past the
    // end.
    const auto dialog = ui.callsOf(ScriptedUi::Kind::OpenFile).at(0);
    EXPECT_EQ(dialog.options.initialName, QStringLiteral("*.jpg;*.jpeg"));
    EXPECT_EQ(dialog.options.defaultExtension, QStringLiteral("JPG"));
    EXPECT_TRUE(dialog.options.mustExist);
    EXPECT_TRUE(dialog.options.filter.startsWith(QStringLiteral("All Picture Files")));
    ASSERT_EQ(Album().GetPictureCount(), 3);
    EXPECT_EQ(Picture(2).GetFolder(), QStringLiteral("\\Other"));
    // The type is the file's own extension in lower case: New.JPEG gives jpeg, not jpg.
    EXPECT_EQ(Picture(2).GetType(), QStringLiteral("jpeg"));
    EXPECT_STREQ(Picture(2).ClassName(), "JPGImage");
    EXPECT_EQ(Album().m_current, 2);
    EXPECT_TRUE(Album().IsModified());

    Album().SetModifiedFlag(false);
    Run(res::ID_ADD_PICTURE);  // cancelled
    EXPECT_EQ(Album().GetPictureCount(), 3);
    EXPECT_FALSE(Album().IsModified());
}

TEST_F(AlbumCommands, AddDirectoryWithAndWithoutRecursiveAndOfAnEmptyFolder) {
    OpenPictures(1);
    box.WriteJpeg(QStringLiteral("Trip/b.jpg"), 8, 8);
    box.WriteJpeg(QStringLiteral("Trip/day2/c.jpg"), 8, 8);
    QDir().mkpath(box.Host(QStringLiteral("Empty")));

    // With false the subfolder is left out, so b.jpg is added and day2/c.jpg is not.
    dialogs.folders.push_back({QStringLiteral("\\Trip"), false});
    Run(res::ID_ADD_DIRECTORY);
    ASSERT_EQ(dialogs.browsed.size(), 1u);
    EXPECT_EQ(dialogs.browsed[0].caption, QStringLiteral("Browse Folder"));
    EXPECT_TRUE(dialogs.browsed[0].showRecursive);
    EXPECT_EQ(Names(), (QStringList{"p0.jpg", "b.jpg"}));
    EXPECT_EQ(Album().m_current, 1);

    // The same folder once more: b.jpg is added a second time, as duplicates are kept, and c.jpg
    // now follows from the subfolder. They take rows 2 and 3.
    dialogs.folders.push_back({QStringLiteral("\\Trip"), true});
    Run(res::ID_ADD_DIRECTORY);
    EXPECT_EQ(Names(), (QStringList{"p0.jpg", "b.jpg", "b.jpg", "c.jpg"}));
    EXPECT_EQ(Album().m_current, 2);  // the first picture added

    // A confirmed folder without pictures leaves the count and the current row alone but still
    // marks the album modified. The cancelled command after it does not.
    Album().SetModifiedFlag(false);
    dialogs.folders.push_back({QStringLiteral("\\Empty"), true});
    Run(res::ID_ADD_DIRECTORY);
    EXPECT_EQ(Album().GetPictureCount(), 4);
    EXPECT_EQ(Album().m_current, 2);
    EXPECT_TRUE(Album().IsModified());

    Album().SetModifiedFlag(false);
    Run(res::ID_ADD_DIRECTORY);  // cancelled
    EXPECT_FALSE(Album().IsModified());
}

TEST_F(AlbumCommands, RemoveSelectedAndRemoveAll) {
    OpenPictures(5, 16, 16, 4);
    AlbumSelection& rows = Album().GetSelectionList();
    // Clears what opening the album selected, so that exactly rows 1 and 3 are removed.
    rows.ClearSelection();
    rows.SetSelected(1, true);
    rows.SetSelected(3, true);
    const auto before = Files();
    Run(res::ID_REMOVE_SELECTED);
    EXPECT_EQ(Names(), (QStringList{"p0.jpg", "p2.jpg", "p4.jpg"}));
    // With rows 1 and 3 gone, p4.jpg has moved from row 4 to row 2, which is now both current and
    // selected.
    EXPECT_EQ(Album().m_current, 2);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_TRUE(Album().IsModified());

    Run(res::ID_REMOVE_ALL);
    EXPECT_EQ(Album().GetPictureCount(), 0);
    // An empty album also has 0 as its current row, so the count has to be checked before
    // m_current is used as an index.
    EXPECT_EQ(Album().m_current, 0);
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());  // the files stay
}

TEST_F(AlbumCommands, SortsMarkTheAlbumModified) {
    OpenPictures(3);
    // Adds row 2 to the selection that opening made, without clearing it first.
    Album().GetSelectionList().SetSelected(2, true);
    for (int command : {res::ID_SORT_NAME, res::ID_SORT_PATH, res::ID_SORT_SIZE, res::ID_SORT_TYPE,
                        res::ID_SORT_SELECTION}) {
        // Cleared before each sort, so each has to set the flag itself. This holds even when
        // nothing moves, as in the sort by name of pictures already in that order.
        Album().SetModifiedFlag(false);
        Run(command);
        EXPECT_TRUE(Album().IsModified()) << command;
    }
    EXPECT_EQ(Names().front(), QStringLiteral("p0.jpg"));  // rows 0 and 2 were selected
}

TEST_F(AlbumCommands, AlbumInfoShowsCountAndDatesAndStoresTheTexts) {
    OpenPictures(3);
    Album().m_title = QStringLiteral("Trip");
    Album().SetModifiedFlag(false);
    const QDateTime now = QDateTime::currentDateTime();
    apptest::StandInDialogs::AlbumInfo answer;
    answer.title = QStringLiteral("New title");
    answer.author = QStringLiteral("Ann");
    answer.description = QStringLiteral("Two\nlines");
    dialogs.albumInfos.push_back(answer);
    Run(res::ID_ALBUM_INFO);
    ASSERT_EQ(dialogs.albumInfoShown.size(), 1u);
    const auto& shown = dialogs.albumInfoShown[0];
    EXPECT_EQ(shown.title, QStringLiteral("Trip"));
    EXPECT_EQ(shown.pictureCount, QStringLiteral("3 pictures"));
    // A new album has no file: both dates are the present moment.
    const QDateTime created = QLocale().toDateTime(shown.created, QLocale::ShortFormat);
    ASSERT_TRUE(created.isValid()) << shown.created.toStdString();
    EXPECT_LE(std::abs(created.secsTo(now)), 120);
    EXPECT_EQ(shown.modified, shown.created);
    EXPECT_EQ(Album().m_title, QStringLiteral("New title"));
    EXPECT_EQ(Album().m_albumAuthor, QStringLiteral("Ann"));
    EXPECT_EQ(Album().m_albumDescription, QStringLiteral("Two\nlines"));
    EXPECT_TRUE(Album().IsModified());  // what was typed is saved or asked about at exit

    Album().SetModifiedFlag(false);
    dialogs.albumInfos.push_back(answer);  // OK with the texts as they are: nothing to save
    Run(res::ID_ALBUM_INFO);
    EXPECT_FALSE(Album().IsModified());
    Run(res::ID_ALBUM_INFO);  // cancelled: the texts stay
    EXPECT_EQ(Album().m_title, QStringLiteral("New title"));
    EXPECT_FALSE(Album().IsModified());
    Run(res::ID_OPTIONS);
    EXPECT_EQ(dialogs.optionsShown, 1);
    // The album chooser sends its Tools > Options to the application, before any main window.
    EXPECT_TRUE(viewer->OnCommand(res::ID_OPTIONS));
    EXPECT_EQ(dialogs.optionsShown, 2);
}

// An option that cannot be kept (here a pipe where the settings file should be) is said once a run,
// with its cause; the program goes on with it until it ends.
TEST_F(AlbumCommands, OptionsThatCannotBeKeptAreSaidOnce) {
    OpenPictures(1);
    const std::string store = platform::registry::StorePath();
    std::filesystem::create_directories(std::filesystem::path(store).parent_path());
    std::filesystem::remove(store);
    ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
    // Defaults it could not store are no change of the user's: nothing is said for them.
    Settings untouched;
    untouched.SetDefaults();
    untouched.LoadSettings();
    bool told = false;
    app::KeepSettings(untouched, told);
    EXPECT_FALSE(told);
    EXPECT_TRUE(Messages().empty());
    for (int quality : {0, 2}) {
        dialogs.jpegQualities.push_back(quality);
        Run(res::ID_OPTIONS);
        EXPECT_EQ(viewer->m_settings.jpegQuality, quality);
    }
    viewer->ShutDown();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].text.startsWith(QStringLiteral("The options you changed could not be saved: ")))
        << Messages()[0].text.toStdString();
    EXPECT_GT(Messages()[0].text.size(), 45);
    std::filesystem::remove(store);
}

// Adds one helper that goes through the whole exit, so the tests differ just in the answer, the
// save path and what must remain afterwards.
class ExitCommand : public AlbumCommands {
protected:
    // Exit on a modified album answered as given; true when the window closed.
    bool ExitAnswered(Answer answer, const QString& savePath = QString()) {
        app::CMainFrame& frame = OpenPictures(2);
        Album().SetModifiedFlag(true);
        bool closed = false;
        // Connected before the command runs, so the signal cannot be missed.
        QObject::connect(&frame, &app::CMainFrame::closed, [&closed] { closed = true; });
        ui.QueueAnswer(answer);
        // The album has no file yet, so Yes leads on to a save dialog, which takes this path. No
        // and Cancel never get that far.
        if (!savePath.isEmpty()) ui.QueueSaveFile(savePath);
        Run(res::ID_EXIT);
        EXPECT_FALSE(closed);  // the close request waits until the command has returned
        // Delivers the waiting close request. Without this step the window would still be open
        // whatever the answer was.
        QCoreApplication::processEvents();
        // At least one, not exactly one: a failed save adds its error after the question.
        EXPECT_GE(Messages().size(), 1u);
        EXPECT_TRUE(!Messages().empty() && Messages()[0].text.startsWith(QStringLiteral("Save changes to")));
        return closed;
    }
};

TEST_F(ExitCommand, YesSavesAndCloses) {
    EXPECT_TRUE(ExitAnswered(Answer::Yes, QStringLiteral("\\trip.alb")));
    // The device path \trip.alb is the file trip.alb directly below the box's root on the host.
    EXPECT_FALSE(testsupport::ReadFile(box.root() + "/trip.alb").empty());
}

TEST_F(ExitCommand, NoClosesWithoutSaving) {
    EXPECT_TRUE(ExitAnswered(Answer::No));
    EXPECT_EQ(apptest::HashFiles(box.root()).count("trip.alb"), 0u);
}

TEST_F(ExitCommand, CancelKeepsTheWindow) {
    EXPECT_FALSE(ExitAnswered(Answer::Cancel));
    EXPECT_TRUE(viewer->MainFrame()->isVisible());
    EXPECT_TRUE(Album().IsModified());
}

TEST_F(ExitCommand, AFailedSaveKeepsTheWindow) {
    // The folder does not exist, so the save fails after Yes. That has to count like Cancel:
    // window, pictures and modified flag stay, and no changes are lost.
    EXPECT_FALSE(ExitAnswered(Answer::Yes, QStringLiteral("\\no such folder\\trip.alb")));
    // Message 0 is the save question, already checked by the helper, and message 1 the error.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_TRUE(Messages()[1].text.startsWith(QStringLiteral("Cannot save")));
    EXPECT_TRUE(viewer->MainFrame()->isVisible());
    EXPECT_TRUE(Album().IsModified());
    EXPECT_EQ(Album().GetPictureCount(), 2);
}

}  // namespace
