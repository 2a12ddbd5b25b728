#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/mount.h>

#include <QDateTime>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>

#include "FsFixture.h"
#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/Trash.h"

using namespace platform::fs;
using platform::ErrorCode;
using platform::LastError;

namespace {

// The user's data folder (and so the home trash) in a private folder on the device root's file system.
class TrashTest : public DeviceRootTest {
protected:
    TrashTest() : folders_(root_.path() + "/.user") {}
    std::string Trash() const { return root_.path() + "/.user/data/Trash"; }
    testsupport::PrivateUserFolders folders_;
};

QDateTime FixedNow() {
    return QDateTime(QDate(2027, 1, 3), QTime(16, 19, 40));
}

TEST_F(TrashTest, DeletedFilesGoToTheUsersTrashWithTheirOrigin) {
    Make("Pics/a b%.jpg", "first");
    EXPECT_EQ(detail::TrashFolderFor(Host("Pics/a b%.jpg")), Trash());
    detail::SetClockForTesting(FixedNow);
    const bool deleted = DeleteToTrash(QStringLiteral("\\Pics\\a b%.jpg"));
    detail::SetClockForTesting(nullptr);
    ASSERT_TRUE(deleted);
    EXPECT_FALSE(std::filesystem::exists(Host("Pics/a b%.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Trash() + "/files/a b%.jpg"), "first");
    // The test folder's own path has only characters that stay as they are.
    const std::string folder = std::filesystem::canonical(Host("Pics")).string();
    EXPECT_EQ(testsupport::ReadFile(Trash() + "/info/a b%.jpg.trashinfo"),
              "[Trash Info]\nPath=" + folder + "/a%20b%25.jpg\nDeletionDate=2027-01-03T16:19:40\n");
    EXPECT_EQ(Mode(Trash()), 0700u);

    // A second file of that name takes another name in the trash; the first stays.
    Make("Pics/a b%.jpg", "second");
    ASSERT_TRUE(DeleteToTrash(QStringLiteral("\\Pics\\a b%.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Trash() + "/files/a b%.2.jpg"), "second");
    EXPECT_EQ(testsupport::ReadFile(Trash() + "/files/a b%.jpg"), "first");
    EXPECT_TRUE(std::filesystem::exists(Trash() + "/info/a b%.2.jpg.trashinfo"));
}

TEST_F(TrashTest, RefusesWhatIsNoPlainWritableFileAndChangesNothing) {
    // Linux renames a file without write permission as long as its folder is writable, so
    // AccessDenied has to come from the call's own check.
    Make("ro.jpg", "keep");
    ::chmod(Host("ro.jpg").c_str(), 0444);
    MakeDir("folder.jpg");
    Make("folder.jpg/inside.jpg");
    struct Case {
        const char* path;
        ErrorCode error;
    } cases[] = {{"\\ro.jpg", ErrorCode::AccessDenied},
                 {"\\folder.jpg", ErrorCode::AccessDenied},
                 {"\\missing.jpg", ErrorCode::FileNotFound},
                 {"\\folder.jpg\\..\\ro.jpg", ErrorCode::PathNotFound}};
    // The last path would resolve to the existing ro.jpg, yet it is refused for its "..".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(DeleteToTrash(QString::fromUtf8(c.path)));
        EXPECT_EQ(LastError(), c.error);
    }
    EXPECT_EQ(testsupport::ReadFile(Host("ro.jpg")), "keep");
    EXPECT_TRUE(std::filesystem::exists(Host("folder.jpg/inside.jpg")));
    EXPECT_FALSE(std::filesystem::exists(Trash() + "/files/ro.jpg"));
}

TEST_F(TrashTest, ALinkGoesItselfAndWhatItNamesStays) {
    Make("real.jpg", "real");
    std::filesystem::create_symlink("real.jpg", Host("link.jpg"));
    ASSERT_TRUE(DeleteToTrash(QStringLiteral("\\link.jpg")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(Host("link.jpg"))));
    EXPECT_EQ(testsupport::ReadFile(Host("real.jpg")), "real");
    // The link's relative target does not exist beside it in the trash, so this check must not
    // follow the link.
    EXPECT_TRUE(std::filesystem::is_symlink(Trash() + "/files/link.jpg"));
}

// Across file systems the copy is made under a temporary name and only then linked in: a copy that
// fails halfway leaves the source whole and nothing in the target folder.
int g_crossCalls = 0;
// The first call fails as a rename between file systems does; later calls rename for real and
// never replace an existing target.
int CrossDevice(const char* from, const char* to) {
    if (g_crossCalls++ == 0) {
        errno = EXDEV;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

TEST_F(TrashTest, FailedMoveAcrossFileSystemsLeavesNoPartialTarget) {
    Make("a.jpg", std::string(1 << 20, 'p'));
    MakeDir("dest");
    // SIGXFSZ ends the process by default; once ignored, the write past the limit fails with EFBIG
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    // Only the soft limit drops, so it can be raised again below. The copy of the 1 MiB file stops
    // after 4096 bytes.
    limit.rlim_cur = 4096;
    g_crossCalls = 0;
    detail::SetRenameNoReplaceForTesting(CrossDevice);
    setrlimit(RLIMIT_FSIZE, &limit);
    // The result is only stored here, so that no check runs under the limit and the replaced
    // rename.
    const bool moved = MoveFile("\\a.jpg", "\\dest\\a.jpg");
    setrlimit(RLIMIT_FSIZE, &old);
    detail::SetRenameNoReplaceForTesting(nullptr);
    EXPECT_FALSE(moved);
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), std::string(1 << 20, 'p'));
    EXPECT_TRUE(HostNames(Host("dest")).empty());
}

// A file on another file system than the user's data folder goes to the trash at the top of its own:
// the administrator's shared .Trash when it is a real folder with the sticky bit, else .Trash-UID.
TEST_F(TrashTest, AFileOnAnotherFileSystemGoesToTheTrashAtItsTop) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a second file system";
    MakeDir("card");
    const std::string top = Host("card");
    ASSERT_EQ(::mount("tmpfs", top.c_str(), "tmpfs", 0, "size=1m,mode=0755"), 0) << std::strerror(errno);
    const std::unique_ptr<const std::string, void (*)(const std::string*)> unmount(
        &top, [](const std::string* t) { ::umount2(t->c_str(), MNT_DETACH); });
    const std::string uid = std::to_string(::getuid());
    enum Shared { None, Sticky, NotSticky, Link };
    const struct {
        Shared shared;
        std::string trash;
    } cases[] = {{None, top + "/.Trash-" + uid},
                 {Sticky, top + "/.Trash/" + uid},
                 {NotSticky, top + "/.Trash-" + uid},
                 {Link, top + "/.Trash-" + uid}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trash + " for case " + std::to_string(c.shared));
        std::filesystem::remove_all(top + "/.Trash");
        std::filesystem::remove_all(top + "/.Trash-" + uid);
        std::filesystem::remove_all(top + "/elsewhere");
        if (c.shared == Sticky || c.shared == NotSticky) {
            ASSERT_EQ(::mkdir((top + "/.Trash").c_str(), 0777), 0);
            ::chmod((top + "/.Trash").c_str(), c.shared == Sticky ? 01777 : 0777);
        } else if (c.shared == Link) {
            ASSERT_EQ(::mkdir((top + "/elsewhere").c_str(), 01777), 0);
            ::chmod((top + "/elsewhere").c_str(), 01777);
            std::filesystem::create_directory_symlink("elsewhere", top + "/.Trash");
        }
        Make("card/DCIM/p.jpg", "on the card");
        EXPECT_EQ(detail::TrashFolderFor(Host("card/DCIM/p.jpg")), c.trash);
        ASSERT_TRUE(DeleteToTrash(QStringLiteral("\\card\\DCIM\\p.jpg")));
        EXPECT_EQ(testsupport::ReadFile(c.trash + "/files/p.jpg"), "on the card");
        EXPECT_EQ(testsupport::ReadFile(c.trash + "/info/p.jpg.trashinfo").find("Path=" + top + "/DCIM/p.jpg\n"),
                  std::string("[Trash Info]\n").size());
        EXPECT_EQ(Mode(c.trash), 0700u);
        EXPECT_FALSE(std::filesystem::exists(Trash() + "/files/p.jpg")) << "nothing crosses to the home trash";
    }
}

// A name of 254 or 255 bytes cannot take ".trashinfo" after it: the entry's name is shortened, at a
// character's start and with its extension, unique among names that start alike, and the info file's
// Path keeps the whole name.
TEST_F(TrashTest, LongNamesGetAShortenedUniqueEntryAndKeepTheirWholeNameInThePath) {
    const std::string e = "\xc3\xa9";  // two bytes: a cut must not fall inside it
    const std::string names[] = {
        std::string(251, 'a') + ".jpg",             // 255 bytes
        std::string(250, 'a') + ".jpg",             // 254 bytes, the same first 240
        std::string(1, 'b') + [&] { std::string t; for (int i = 0; i < 125; ++i) t += e; return t; }() + ".jpg",
        std::string(255, 'c'),                       // no extension
    };
    std::set<std::string> entries;
    const std::string folder = std::filesystem::canonical(root_.path()).string();
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        ASSERT_LE(name.size(), 255u);
        Make(name, name);
        ASSERT_TRUE(DeleteToTrash(QString::fromUtf8(("\\" + name).c_str()))) << platform::LastErrorText().toStdString();
        EXPECT_FALSE(std::filesystem::exists(Host(name)));
    }
    for (const auto& entry : std::filesystem::directory_iterator(Trash() + "/files")) {
        const std::string entryName = entry.path().filename().string();
        EXPECT_LE(entryName.size() + 10, 255u);
        EXPECT_TRUE(QString::fromUtf8(entryName.c_str()).toUtf8().toStdString() == entryName) << "cut inside a character";
        const std::string info = testsupport::ReadFile(Trash() + "/info/" + entryName + ".trashinfo");
        const std::string content = testsupport::ReadFile(entry.path().string());
        // The entry holds the file of the name its info gives.
        const QByteArray path = QByteArray::fromPercentEncoding(
            QByteArray::fromStdString(info.substr(info.find("Path=") + 5, info.find('\n', info.find("Path=")) - info.find("Path=") - 5)));
        EXPECT_EQ(path.toStdString(), folder + "/" + content);
        if (content.size() > 4 && content.compare(content.size() - 4, 4, ".jpg") == 0)
            EXPECT_EQ(entryName.substr(entryName.size() - 4), ".jpg");
        entries.insert(content);
    }
    EXPECT_EQ(entries.size(), std::size(names));
}

// Where no trash can be had, nothing is deleted outright unless the caller says the user agreed.
TEST_F(TrashTest, WithoutATrashAFileGoesOnlyWhenPermanentDeletionIsAllowed) {
    ASSERT_TRUE(std::filesystem::create_directories(root_.path() + "/.user/data"));
    Make(".user/data/Trash", "a file where the trash should be");
    Make("a.jpg", "a");
    EXPECT_FALSE(CanGoToTrash(QStringLiteral("\\a.jpg")));
    EXPECT_FALSE(DeleteToTrash(QStringLiteral("\\a.jpg")));
    EXPECT_EQ(LastError(), ErrorCode::NotSupported);
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), "a");
    EXPECT_TRUE(DeleteToTrash(QStringLiteral("\\a.jpg"), true));
    EXPECT_FALSE(std::filesystem::exists(Host("a.jpg")));
}

}  // namespace
