#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <filesystem>

#include "CommandsTestSupport.h"
#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "app/frame/MainFrame.h"
#include "core/Image.h"
#include "platform/fs/FileSystem.h"
#include "res/CommandIds.h"
#include "support/TestSupport.h"

using platform::ui::Answer;
using platform::ui::Icon;

namespace {

class FileCommands : public apptest::CommandsFixture {
protected:
    // In the organizer, where the file commands act on the selection.
    void Select(std::initializer_list<int> rows) {
        viewer->MainFrame()->SwitchViewMode(res::ID_VIEW_ORGANIZER);
        AlbumSelection& list = Album().GetSelectionList();
        list.SetItemCount(Album().GetPictureCount());
        list.ClearSelection();
        for (int row : rows) list.SetSelected(row, true);
    }
    std::vector<int> Selected() {
        std::vector<int> rows;
        for (int i = 0; i < Album().GetPictureCount(); ++i)
            if (Album().IsPictureSelected(i)) rows.push_back(i);
        return rows;
    }
    QStringList Texts() const {
        QStringList texts;
        for (const auto& m : Messages()) texts << m.text;
        return texts;
    }
    std::string Trash() const { return box.root() + "/.user/data/Trash"; }
};

TEST_F(FileCommands, DeleteSendsFilesToTheTrashAndKeepsTheOnesThatFail) {
    OpenPictures(3);
    ASSERT_TRUE(platform::fs::SetReadOnly(QStringLiteral("\\Pics\\p1.jpg"), true));
    Select({0, 1});
    const auto before = Files();
    ui.QueueAnswer(Answer::Ok);
    Run(res::ID_DELETE_FILES);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].text, QStringLiteral("Move 2 files to the trash?"));
    EXPECT_EQ(Messages()[0].caption, QStringLiteral("Delete Files"));
    EXPECT_EQ(Messages()[0].buttons, platform::ui::Buttons::OkCancel);
    EXPECT_EQ(Messages()[0].icon, Icon::Warning);
    EXPECT_EQ(Messages()[1].text, QStringLiteral("Error deleting \\Pics\\p1.jpg"));
    EXPECT_EQ(Messages()[1].caption, QStringLiteral("Error"));
    EXPECT_EQ(Messages()[1].icon, Icon::Warning);
    EXPECT_EQ(Album().GetPictureCount(), 2);
    EXPECT_EQ(Picture(0).GetName(), QStringLiteral("p1.jpg"));
    EXPECT_EQ(Selected(), std::vector<int>{0});
    EXPECT_TRUE(Album().IsModified());
    EXPECT_EQ(apptest::Changes(before, Files()), std::vector<std::string>{"-p0.jpg"});
    EXPECT_TRUE(std::filesystem::exists(Trash() + "/files/p0.jpg"));
}

TEST_F(FileCommands, DeleteCancelledChangesNoFile) {
    OpenPictures(2);
    Select({0, 1});
    Album().SetModifiedFlag(false);
    const auto before = Files();
    ui.QueueAnswer(Answer::Cancel);
    Run(res::ID_DELETE_FILES);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Album().GetPictureCount(), 2);
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
    // Nothing changed: no "Save changes" question later.
    EXPECT_FALSE(Album().IsModified());
}

// In a picture view the selection is out of sight: Delete takes the picture shown, and the question
// names it. In the grid and the organizer it takes the selection and counts it.
TEST_F(FileCommands, DeleteTakesThePictureShownOrTheSelection) {
    OpenPictures(8, 64, 48, 2);
    struct Case {
        int mode;
        std::vector<int> rows;
        const char* question;
        QStringList left;
    } cases[] = {
        {res::ID_VIEW_FILM_STRIP, {1, 3}, "Move \"p2.jpg\" to the trash?",
         {"p0.jpg", "p1.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg"}},
        {res::ID_VIEW_EDIT, {0, 1}, "Move \"p3.jpg\" to the trash?",
         {"p0.jpg", "p1.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg"}},
        {res::ID_VIEW_THUMBNAILS, {0, 1}, "Move 2 files to the trash?", {"p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg"}},
        {res::ID_VIEW_ORGANIZER, {2, 3}, "Move 2 files to the trash?", {"p4.jpg", "p5.jpg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        viewer->MainFrame()->SwitchViewMode(c.mode);
        // Set after the switch: a picture view keeps whatever selection the organizer left.
        AlbumSelection& list = Album().GetSelectionList();
        list.ClearSelection();
        for (int row : c.rows) list.SetSelected(row, true);
        ui.QueueAnswer(Answer::Ok);
        Run(res::ID_DELETE_FILES);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().text, QString::fromUtf8(c.question));
        QStringList left;
        for (const auto& picture : Album().GetPictures()) left << picture->GetName();
        EXPECT_EQ(left, c.left);
    }
}

// What goes is read before the question: the current picture or the selection may change under it.
TEST_F(FileCommands, DeleteTakesWhatWasChosenBeforeTheQuestion) {
    OpenPictures(5);
    apptest::ChangingUi changing;
    changing.underIt = [this] { Album().SetCurrent(3, true); };
    platform::ui::SetUi(&changing);
    changing.QueueAnswer(Answer::Ok);
    Run(res::ID_DELETE_FILES);  // the film strip: the picture shown, p0
    Select({0, 1});
    changing.QueueAnswer(Answer::Ok);
    Run(res::ID_DELETE_FILES);  // the organizer: p1 and p2
    platform::ui::SetUi(&ui);
    QStringList left;
    for (const auto& picture : Album().GetPictures()) left << picture->GetName();
    EXPECT_EQ(left, (QStringList{"p3.jpg", "p4.jpg"}));
}

TEST_F(FileCommands, CopyNeverOverwritesAndLeavesTheAlbumAsItWas) {
    OpenPictures(3);
    QDir().mkpath(box.Host(QStringLiteral("Pics/Dest")));
    ASSERT_TRUE(testsupport::WriteFile(box.root() + "/Pics/Dest/p1.jpg", "already there"));
    Select({0, 1});
    const auto before = Files();
    dialogs.folders.push_back({QStringLiteral("\\Pics\\Dest"), false});
    Run(res::ID_COPY_FILES);
    ASSERT_EQ(dialogs.browsed.size(), 1u);
    EXPECT_EQ(dialogs.browsed[0].caption, QStringLiteral("Copy Selected Files To:"));
    EXPECT_FALSE(dialogs.browsed[0].showRecursive);
    EXPECT_EQ(Texts(), QStringList{"Error copying \\Pics\\p1.jpg\nThe file exists."});
    EXPECT_EQ(apptest::Changes(before, Files()), std::vector<std::string>{"+Dest/p0.jpg"});
    EXPECT_EQ(testsupport::ReadFile(box.root() + "/Pics/Dest/p0.jpg"),
              testsupport::ReadFile(box.root() + "/Pics/p0.jpg"));
    EXPECT_EQ(Picture(0).GetFolder(), QStringLiteral("\\Pics"));
    EXPECT_FALSE(Album().IsModified());

    // Onto itself, also through another name of the same folder, it fails and the file stays whole.
    std::filesystem::create_directory_symlink(box.root() + "/Pics", box.root() + "/Alias");
    for (const char* folder : {"\\Pics", "\\Alias"}) {
        dialogs.folders.push_back({QString::fromUtf8(folder), false});
        Run(res::ID_COPY_FILES);
    }
    EXPECT_EQ(Texts().size(), 5);
    EXPECT_EQ(apptest::Changes(before, Files()), std::vector<std::string>{"+Dest/p0.jpg"});
}

// Copied or moved onto a full disk, the message names the cause, as a failed save does.
TEST_F(FileCommands, ACopyOrMoveOntoAFullDiskSaysSo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a small tmpfs";
    OpenPictures(2);
    const std::string full = box.root() + "/Full";
    std::filesystem::create_directory(full);
    if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=256k") != 0) GTEST_SKIP() << "cannot mount a tmpfs here";
    ASSERT_TRUE(testsupport::WriteFile(box.root() + "/Pics/p0.jpg", std::string(1 << 20, 'x')));
    ASSERT_TRUE(testsupport::WriteFile(box.root() + "/Pics/p1.jpg", std::string(1 << 20, 'y')));
    for (int command : {res::ID_COPY_FILES, res::ID_MOVE_FILES}) {
        SCOPED_TRACE(command);
        ui.Clear();
        Select({command == res::ID_COPY_FILES ? 0 : 1});
        dialogs.folders.push_back({QStringLiteral("\\Full"), false});
        Run(command);
        ASSERT_EQ(Texts().size(), 1);
        EXPECT_TRUE(Texts()[0].contains("There is not enough space on the disk. (ENOSPC")) << Texts()[0].toStdString();
    }
    EXPECT_EQ(Picture(1).GetFolder(), QStringLiteral("\\Pics"));
    EXPECT_TRUE(std::filesystem::exists(box.root() + "/Pics/p1.jpg"));
    ::umount(full.c_str());
}

TEST_F(FileCommands, MoveNeverOverwritesAndFollowsTheMovedFiles) {
    OpenPictures(3);
    QDir().mkpath(box.Host(QStringLiteral("Pics/Dest")));
    ASSERT_TRUE(testsupport::WriteFile(box.root() + "/Pics/Dest/p1.jpg", "already there"));
    const auto p0 = testsupport::ReadFile(box.root() + "/Pics/p0.jpg");
    Select({0, 1});
    dialogs.folders.push_back({QStringLiteral("\\Pics\\Dest"), false});
    Run(res::ID_MOVE_FILES);
    EXPECT_EQ(dialogs.browsed.at(0).caption, QStringLiteral("Move Selected Files To:"));
    EXPECT_EQ(Texts(), QStringList{"Error moving \\Pics\\p1.jpg\nThe file exists. (EEXIST: File exists)"});
    EXPECT_EQ(Picture(0).GetFolder(), QStringLiteral("\\Pics\\Dest"));
    EXPECT_EQ(Picture(1).GetFolder(), QStringLiteral("\\Pics"));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
    EXPECT_EQ(testsupport::ReadFile(box.root() + "/Pics/Dest/p0.jpg"), p0);
    EXPECT_FALSE(std::filesystem::exists(box.root() + "/Pics/p0.jpg"));
    EXPECT_EQ(testsupport::ReadFile(box.root() + "/Pics/Dest/p1.jpg"), "already there");
    EXPECT_TRUE(std::filesystem::exists(box.root() + "/Pics/p1.jpg"));

    // To the root ("\" from the folder chooser) the folder text becomes empty.
    Select({2});
    dialogs.folders.push_back({QStringLiteral("\\"), false});
    Run(res::ID_MOVE_FILES);
    EXPECT_EQ(Picture(2).GetFolder(), QString());
    EXPECT_TRUE(std::filesystem::exists(box.root() + "/p2.jpg"));
}

// Album files come from anywhere: an entry that names its way out of the device root fails like a
// missing file, and nothing outside is read or written.
TEST_F(FileCommands, EntriesThatLeaveTheDeviceRootFailOneByOne) {
    OpenPictures(1);
    testsupport::TempDir outside;
    ASSERT_TRUE(testsupport::WriteFile(outside.file("secret.jpg"), "secret"));
    // Eight steps up reach the file system's root from the sandbox, and further steps there stay
    // at the root; the outside folder's full path then follows, written with backslashes.
    const QString escape = QStringLiteral("\\..\\..\\..\\..\\..\\..\\..\\..") + QString::fromStdString(outside.path()).replace('/', '\\');
    // These become rows 1 to 3, each wrong in its own way: a folder that climbs out, a folder with
    // a "." part that still leads to the real p0.jpg, and a name that contains a slash.
    Album().AddPicture(QStringLiteral("secret.jpg"), escape, QStringLiteral("jpg"));
    Album().AddPicture(QStringLiteral("p0.jpg"), QStringLiteral("\\Pics\\."), QStringLiteral("jpg"));
    Album().AddPicture(QStringLiteral("a/b.jpg"), QStringLiteral("\\Pics"), QStringLiteral("jpg"));
    const auto outsideBefore = apptest::HashFiles(outside.path());
    const auto before = Files();
    for (int command : {res::ID_COPY_FILES, res::ID_MOVE_FILES}) {
        Select({1, 2, 3});
        // Queued in each round, since a command takes its folder from the queue and an empty queue
        // would cancel it before any entry is tried.
        dialogs.folders.push_back({QStringLiteral("\\Pics"), false});
        Run(command);
    }
    Select({1, 2, 3});
    ui.QueueAnswer(Answer::Ok);
    Run(res::ID_DELETE_FILES);
    // Three entries fail under each of three commands, 3 * 3 = 9. The filter leaves out the
    // question that delete asks first.
    EXPECT_EQ(Texts().filter(QStringLiteral("Error ")).size(), 9);
    EXPECT_EQ(Album().GetPictureCount(), 4);
    EXPECT_TRUE(apptest::Changes(before, Files()).empty());
    EXPECT_TRUE(apptest::Changes(outsideBefore, apptest::HashFiles(outside.path())).empty());
    Album().SetCurrent(1, true);
    // Showing the picture has to fail as well, either by the call's result or by leaving the
    // picture unloaded.
    EXPECT_FALSE(Album().EnsurePictureLoaded(1) && Picture(1).m_loaded);
}

// Where no trash can be made, the question says the deletion is for good before anything goes:
// Cancel keeps every file, OK deletes them.
TEST_F(FileCommands, DeleteWithoutATrashAsksToDeletePermanently) {
    OpenPictures(2);
    std::filesystem::create_directories(std::filesystem::path(Trash()).parent_path());
    ASSERT_TRUE(testsupport::WriteFile(Trash(), "a file where the trash should be"));
    const auto before = Files();
    for (Answer answer : {Answer::Cancel, Answer::Ok}) {
        Select({0, 1});
        ui.QueueAnswer(answer);
        Run(res::ID_DELETE_FILES);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().text,
                  QStringLiteral("These files cannot be moved to the trash. Delete them permanently?"));
        EXPECT_EQ(Messages().back().buttons, platform::ui::Buttons::OkCancel);
        if (answer == Answer::Cancel) EXPECT_EQ(Files(), before);
    }
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(Album().GetPictureCount(), 0);
    EXPECT_EQ(Messages().size(), 2u);
}

// The stand-ins for xdg-email and bluetooth-sendto write the arguments they got, one a line of
// NUL-separated fields, so that a test sees exactly what reached them.
class SendCommands : public FileCommands {
protected:
    void SetUp() override {
        FileCommands::SetUp();
        bin = box.Host(QStringLiteral(".bin"));
        QDir().mkpath(bin);
        savedPath = qgetenv("PATH");
        // Only the stand-ins: a real xdg-email or bluetooth-sendto on the machine must not be met.
        qputenv("PATH", bin.toUtf8());
    }
    void TearDown() override {
        qputenv("PATH", savedPath);
        FileCommands::TearDown();
    }
    void StandIn(const char* program) {
        const QString script = bin + '/' + QLatin1String(program);
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The ".done" mark comes once the arguments are written whole (PATH holds only the stand-ins, so
        // shell built-ins only).
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"%1.args\"\n"
                               ": > \"%1.done\"\n")
                    .arg(script)
                    .toUtf8());
        f.close();
        ::chmod(script.toUtf8().constData(), 0755);
    }
    QStringList ArgumentsOf(const char* program) {
        const QString file = bin + '/' + QLatin1String(program) + QStringLiteral(".args");
        QElapsedTimer timer;
        timer.start();
        const QString done = bin + '/' + QLatin1String(program) + QStringLiteral(".done");
        while (!QFileInfo::exists(done) && timer.elapsed() < 10000) QThread::msleep(10);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        args.removeLast();
        return args;
    }

    QString bin;
    QByteArray savedPath;
};

// The programs get a copy under a made-up name: xdg-email writes the path into a mail address line,
// where the quotes and commas of a name like the first one would become fields of their own.
TEST_F(SendCommands, TheProgramGetsACopyUnderASafeNameInAPrivateFolder) {
    struct Case {
        QString name;
        QString copyPattern;
    };
    const Case cases[] = {
        {QStringLiteral("x',to='someone@example.org',cc='other@example.org.jpg"), QStringLiteral("picture-*.jpg")},
        {QStringLiteral("-rf $(touch pwned); 'q\"\n.JPG"), QStringLiteral("picture-*.JPG")},
        {QStringLiteral("odd.j'pg"), QStringLiteral("picture-*")},
    };
    StandIn("xdg-email");
    StandIn("bluetooth-sendto");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        box.WriteJpeg(QStringLiteral("Pics/") + c.name, 8, 8);
        viewer->OpenPicturePath(QStringLiteral("\\Pics\\") + c.name, false);
        ASSERT_EQ(Album().GetCurrentPicture()->GetName(), c.name);
        const std::string original = testsupport::ReadFile(box.Host(QStringLiteral("Pics/") + c.name).toStdString());
        for (const char* left : {"xdg-email.args", "xdg-email.done", "bluetooth-sendto.args", "bluetooth-sendto.done"})
            QFile::remove(bin + '/' + QLatin1String(left));

        Run(res::ID_SEND_EMAIL);
        const QStringList mail = ArgumentsOf("xdg-email");
        ASSERT_EQ(mail.size(), 2) << mail.join('|').toStdString();
        EXPECT_EQ(mail[0], QStringLiteral("--attach"));
        EXPECT_TRUE(mail[1].startsWith('/'));
        const QString copyName = QFileInfo(mail[1]).fileName();
        EXPECT_TRUE(QRegularExpression(QRegularExpression::wildcardToRegularExpression(c.copyPattern))
                        .match(copyName)
                        .hasMatch())
            << copyName.toStdString();
        EXPECT_FALSE(copyName.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]"))));
        EXPECT_EQ(testsupport::ReadFile(mail[1].toStdString()), original);
        struct stat st;
        ASSERT_EQ(::stat(QFileInfo(mail[1]).path().toUtf8().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);

        Run(res::ID_BEAM);
        const QStringList beam = ArgumentsOf("bluetooth-sendto");
        ASSERT_EQ(beam.size(), 1);
        EXPECT_FALSE(QFileInfo(beam[0]).fileName().contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9.-]"))));
        EXPECT_EQ(testsupport::ReadFile(beam[0].toStdString()), original);
    }
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(QFileInfo::exists(box.Host(QStringLiteral("pwned"))));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
}

TEST_F(SendCommands, AMissingProgramOrCopySaysSoAndStartsNothing) {
    OpenPictures(1);
    Run(res::ID_SEND_EMAIL);
    Run(res::ID_BEAM);
    // One message for each command, and each has to name the program that was not found.
    ASSERT_EQ(Texts().size(), 2);
    EXPECT_TRUE(Texts()[0].contains(QStringLiteral("xdg-email")));
    EXPECT_TRUE(Texts()[1].contains(QStringLiteral("bluetooth-sendto")));

    StandIn("xdg-email");
    // Now the program exists but the picture's file is gone, although the album still lists it.
    // The failure therefore comes from preparing the picture, and the message has to say that
    // instead.
    ASSERT_EQ(::unlink(box.Host(QStringLiteral("Pics/p0.jpg")).toUtf8().constData()), 0);
    Run(res::ID_SEND_EMAIL);
    EXPECT_EQ(Texts().back(), QStringLiteral("Could not prepare the picture for sending."));
    EXPECT_FALSE(QFileInfo::exists(bin + QStringLiteral("/xdg-email.args")));
}

}  // namespace
