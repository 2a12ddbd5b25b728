/*
 * Runs DeleteToTrash and MoveFile on real files and then checks what is left on disk. The tests
 * create files with Make, name them to the tested calls by device path with backslashes, and look
 * at the outcome through Host paths. A refused or failed call must leave its source whole; the
 * last test forces a failure with a replaced rename and a file size limit.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QUrl>
#include <csignal>
#include <filesystem>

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

TEST_F(TrashTest, DeletedFilesGoToTheUsersTrashWithTheirOrigin) {
    Make("Pics/a b%.jpg", "first");
    EXPECT_EQ(detail::TrashFolderFor(Host("Pics/a b%.jpg")), Trash());
    ASSERT_TRUE(DeleteToTrash(QStringLiteral("\\Pics\\a b%.jpg")));
    EXPECT_FALSE(std::filesystem::exists(Host("Pics/a b%.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Trash() + "/files/a b%.jpg"), "first");
    const std::string info = testsupport::ReadFile(Trash() + "/info/a b%.jpg.trashinfo");
    // The info file holds the path percent-encoded with its slashes kept, so "a b%.jpg" is stored
    // as "a%20b%25.jpg".
    const std::string origin = QUrl::toPercentEncoding(QString::fromStdString(Host("Pics/a b%.jpg")), "/").toStdString();
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + origin + "\nDeletionDate=", 0), 0u) << info;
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

}  // namespace
