#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "FsFixture.h"
#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/HostFiles.h"

using namespace platform::fs;
using platform::ErrorCode;
using platform::LastError;

using FileOperations = DeviceRootTest;

// The last argument of CopyFile is true when an existing target must be refused. A copy takes over
// the mode and the modification time, not just the bytes.
TEST_F(FileOperations, CopyReplacesUnlessAskedNotToAndKeepsModeAndTime) {
    Make("a.jpg", "new content");
    ::chmod(Host("a.jpg").c_str(), 0640);
    struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
    ::utimensat(AT_FDCWD, Host("a.jpg").c_str(), times, 0);
    Make("dest/old.jpg", "old");

    EXPECT_TRUE(CopyFile("\\a.jpg", "\\dest\\copy.jpg", true));
    EXPECT_EQ(testsupport::ReadFile(Host("dest/copy.jpg")), "new content");
    EXPECT_EQ(Mode(Host("dest/copy.jpg")), 0640u);
    FileTimes t;
    ASSERT_TRUE(GetTimes("\\dest\\copy.jpg", t));
    EXPECT_EQ(t.modified, 1234567890);

    EXPECT_FALSE(CopyFile("\\a.jpg", "\\dest\\old.jpg", true));
    EXPECT_EQ(LastError(), ErrorCode::FileExists);
    EXPECT_EQ(testsupport::ReadFile(Host("dest/old.jpg")), "old");
    EXPECT_TRUE(CopyFile("\\a.jpg", "\\dest\\old.jpg", false));
    EXPECT_EQ(testsupport::ReadFile(Host("dest/old.jpg")), "new content");
    // Neither the refused copy nor the two that succeeded may leave a temporary file here.
    EXPECT_EQ(HostNames(Host("dest")), (std::set<std::string>{"copy.jpg", "old.jpg"}));
}

// Replacing is allowed in all these calls, so each refusal has a cause other than an existing
// target. A missing target folder is reported as FileNotFound, whereas a path that cannot be
// mapped gives PathNotFound.
TEST_F(FileOperations, CopyRefusals) {
    Make("a.jpg", "content");
    Make("ro.jpg", "keep");
    ::chmod(Host("ro.jpg").c_str(), 0444);
    MakeDir("folder");
    struct Case {
        const char* from;
        const char* to;
        ErrorCode error;
    } cases[] = {
        {"\\a.jpg", "\\ro.jpg", ErrorCode::AccessDenied},  // read-only target, even for root
        {"\\a.jpg", "\\folder", ErrorCode::AccessDenied},
        {"\\folder", "\\folder2", ErrorCode::AccessDenied},
        {"\\missing.jpg", "\\b.jpg", ErrorCode::FileNotFound},
        {"\\a.jpg", "\\missing\\b.jpg", ErrorCode::FileNotFound},
        {"\\a.jpg", "\\..\\b.jpg", ErrorCode::PathNotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_FALSE(CopyFile(c.from, c.to, false));
        EXPECT_EQ(LastError(), c.error);
    }
    EXPECT_EQ(testsupport::ReadFile(Host("ro.jpg")), "keep");
    EXPECT_EQ(HostNames(root_.path()), (std::set<std::string>{"a.jpg", "folder", "ro.jpg"}));
    // This is where "\..\b.jpg" would have landed if ".." had been followed.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(root_.path()).parent_path() / "b.jpg"));
}

// Emptying the target before reading the source would destroy the file when both are the same. The
// hard link, the symbolic link and the linked folder reach it under other paths, so comparing path
// texts cannot detect this. The two targets with dots are already refused as paths.
TEST_F(FileOperations, CopyOntoItselfFailsAndLeavesItIntact) {
    Make("f/a.jpg", "precious");
    ::link(Host("f/a.jpg").c_str(), Host("f/hard.jpg").c_str());
    std::filesystem::create_symlink("a.jpg", Host("f/soft.jpg"));
    std::filesystem::create_directory_symlink(Host("f"), Host("alias"));
    for (const char* to : {"\\f\\a.jpg", "\\F\\..\\f\\a.jpg", "\\f\\.\\a.jpg", "\\f\\hard.jpg",
                           "\\f\\soft.jpg", "\\alias\\a.jpg"}) {
        SCOPED_TRACE(to);
        for (bool failIfExists : {false, true}) EXPECT_FALSE(CopyFile("\\f\\a.jpg", to, failIfExists));
        EXPECT_EQ(testsupport::ReadFile(Host("f/a.jpg")), "precious");
    }
    // The same holds the other way round, with the link as the source.
    EXPECT_FALSE(CopyFile("\\f\\soft.jpg", "\\f\\a.jpg", false));
    EXPECT_EQ(testsupport::ReadFile(Host("f/a.jpg")), "precious");
    EXPECT_EQ(HostNames(Host("f")), (std::set<std::string>{"a.jpg", "hard.jpg", "soft.jpg"}));
}

// The copy has to reach the file behind the link. Renaming a finished copy onto the link's own
// name would replace the link and leave "real.jpg" with its old content.
TEST_F(FileOperations, CopyOverALinkReplacesTheLinkedFile) {
    Make("a.jpg", "new");
    Make("real.jpg", "old");
    std::filesystem::create_symlink("real.jpg", Host("link.jpg"));
    EXPECT_TRUE(CopyFile("\\a.jpg", "\\link.jpg", false));
    EXPECT_TRUE(std::filesystem::is_symlink(Host("link.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Host("real.jpg")), "new");
}

// A move has no option to replace, so an existing target always makes it fail, even when it is the
// source itself. After every refusal both files must still have their content.
TEST_F(FileOperations, MoveNeverReplacesAndKeepsTheSource) {
    Make("a.jpg", "a");
    Make("dest/a.jpg", "other");
    EXPECT_FALSE(MoveFile("\\a.jpg", "\\dest\\a.jpg"));
    EXPECT_EQ(LastError(), ErrorCode::FileExists);
    EXPECT_FALSE(MoveFile("\\a.jpg", "\\a.jpg"));
    EXPECT_FALSE(MoveFile("\\a.jpg", "\\missing\\a.jpg"));
    EXPECT_FALSE(MoveFile("\\gone.jpg", "\\dest\\gone.jpg"));
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), "a");
    EXPECT_EQ(testsupport::ReadFile(Host("dest/a.jpg")), "other");
    EXPECT_TRUE(MoveFile("\\a.jpg", "\\dest\\b.jpg"));
    EXPECT_FALSE(std::filesystem::exists(Host("a.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Host("dest/b.jpg")), "a");
}

namespace {

// It is a global because the replacement is a plain function pointer and cannot carry data of its
// own.
std::string g_crossSource;  // the rename that pretends the target is on another file system

// Only the chosen source fails with EXDEV, the error for a rename between file systems. Other
// sources get a real rename that refuses an existing target, so further renames during the move
// can still succeed.
int CrossDeviceRename(const char* from, const char* to) {
    if (g_crossSource == from) {
        errno = EXDEV;
        return -1;
    }
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// EINVAL is how renameat2 reports a file system that does not support the flag against replacing.
int RenameWithoutNoReplace(const char*, const char*) {
    errno = EINVAL;
    return -1;
}

// The destructor takes the replacement out again even when a failed ASSERT leaves the test early,
// so it cannot affect later tests.
struct RenameSeam {
    explicit RenameSeam(detail::RenameNoReplaceFn fn) { detail::SetRenameNoReplaceForTesting(fn); }
    ~RenameSeam() { detail::SetRenameNoReplaceForTesting(nullptr); }
};

}  // namespace

TEST_F(FileOperations, MoveAcrossFileSystemsCopiesThenDeletes) {
    // The mode 0604 set below is unlikely to arise from default permissions, so finding it on the
    // target shows that it was copied.
    Make("a.jpg", std::string(200000, 'p'));
    ::chmod(Host("a.jpg").c_str(), 0604);
    Make("dest/taken.jpg", "taken");
    MakeDir("folder");
    g_crossSource = Host("a.jpg");
    RenameSeam seam(CrossDeviceRename);

    // The fallback by copying must respect an existing target as strictly as the rename does, and
    // must not delete the source when it refuses.
    EXPECT_FALSE(MoveFile("\\a.jpg", "\\dest\\taken.jpg"));
    EXPECT_EQ(testsupport::ReadFile(Host("dest/taken.jpg")), "taken");
    EXPECT_TRUE(std::filesystem::exists(Host("a.jpg")));

    EXPECT_TRUE(MoveFile("\\a.jpg", "\\dest\\a.jpg"));
    EXPECT_FALSE(std::filesystem::exists(Host("a.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Host("dest/a.jpg")), std::string(200000, 'p'));
    EXPECT_EQ(Mode(Host("dest/a.jpg")), 0604u);
    EXPECT_EQ(HostNames(Host("dest")), (std::set<std::string>{"a.jpg", "taken.jpg"}));

    // From here the folder is the source that fails. A folder is not copied, so the move is
    // refused and the folder stays.
    g_crossSource = Host("folder");
    EXPECT_FALSE(MoveFile("\\folder", "\\dest\\folder"));  // folders do not travel between file systems
    EXPECT_TRUE(std::filesystem::is_directory(Host("folder")));
}

// A copy or a move killed half-way leaves a temporary file as large as the picture; every later write
// into that folder removes such leftovers, but never one whose writer still holds it.
TEST_F(FileOperations, CopiesAndMovesSweepStaleTemporariesFromTheTargetFolder) {
    Make("a.jpg", "a");
    Make("dest/old.jpg", "old");
    RenameSeam seam(CrossDeviceRename);
    const struct {
        const char* what;
        std::function<bool()> write;
    } cases[] = {
        {"new copy", [] { return CopyFile("\\a.jpg", "\\dest\\c1.jpg", true); }},
        {"copy over a file", [] { return CopyFile("\\a.jpg", "\\dest\\old.jpg", false); }},
        {"move across file systems", [this] {
             Make("m.jpg", "m");
             g_crossSource = Host("m.jpg");
             return MoveFile("\\m.jpg", "\\dest\\m.jpg");
         }},
    };
    Make("dest/.live.jpg.tmp-LiVe01", "being written");
    const int live = ::open(Host("dest/.live.jpg.tmp-LiVe01").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Make("dest/.big.jpg.tmp-StAlE1", std::string(100000, 's'));
        ASSERT_TRUE(c.write());
        EXPECT_FALSE(std::filesystem::exists(Host("dest/.big.jpg.tmp-StAlE1")));
        EXPECT_TRUE(std::filesystem::exists(Host("dest/.live.jpg.tmp-LiVe01")));
    }
    ::close(live);
    EXPECT_EQ(HostNames(Host("dest")), (std::set<std::string>{".live.jpg.tmp-LiVe01", "c1.jpg", "m.jpg", "old.jpg"}));
}

// Without help from the file system the move still has to notice an existing target itself, for
// files and folders alike, and otherwise succeed.
TEST_F(FileOperations, MoveWhereTheFileSystemCannotRefuseToReplace) {
    Make("a.jpg", "a");
    Make("b.jpg", "b");
    MakeDir("dir");
    RenameSeam seam(RenameWithoutNoReplace);
    EXPECT_FALSE(MoveFile("\\a.jpg", "\\b.jpg"));
    EXPECT_EQ(testsupport::ReadFile(Host("b.jpg")), "b");
    EXPECT_TRUE(MoveFile("\\a.jpg", "\\c.jpg"));
    EXPECT_EQ(HostNames(root_.path()), (std::set<std::string>{"b.jpg", "c.jpg", "dir"}));
    EXPECT_FALSE(MoveFile("\\dir", "\\b.jpg"));
    EXPECT_TRUE(MoveFile("\\dir", "\\dir2"));
    EXPECT_TRUE(std::filesystem::is_directory(Host("dir2")));
}

// On the host, deleting depends on the permissions of the folder and not on the file's mode, so a
// read-only file is kept only because the operation checks for it.
TEST_F(FileOperations, DeleteRefusesReadOnlyFilesAndFolders) {
    Make("a.jpg");
    Make("ro.jpg");
    ::chmod(Host("ro.jpg").c_str(), 0444);
    MakeDir("folder");
    EXPECT_FALSE(DeleteFile("\\ro.jpg"));
    EXPECT_EQ(LastError(), ErrorCode::AccessDenied);
    EXPECT_FALSE(DeleteFile("\\folder"));
    EXPECT_FALSE(DeleteFile("\\missing.jpg"));
    EXPECT_EQ(LastError(), ErrorCode::FileNotFound);
    EXPECT_TRUE(DeleteFile("\\a.jpg"));
    EXPECT_EQ(HostNames(root_.path()), (std::set<std::string>{"folder", "ro.jpg"}));
    EXPECT_TRUE(SetReadOnly("\\ro.jpg", false));
    EXPECT_TRUE(DeleteFile("\\ro.jpg"));
}

// Opening a pipe in the ordinary way could wait for a writer and hang the test. The caller owns
// the returned file and closes it.
TEST_F(FileOperations, OpenForReadingTakesPlainFilesOnly) {
    Make("a.jpg", "abc");
    MakeDir("folder");
    ASSERT_EQ(::mkfifo(Host("pipe.jpg").c_str(), 0644), 0);
    FILE* f = OpenForReading("\\a.jpg");
    ASSERT_TRUE(f);
    char buffer[8] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, f), 3u);
    EXPECT_STREQ(buffer, "abc");
    std::fclose(f);
    for (const char* path : {"\\pipe.jpg", "\\folder", "\\missing.jpg", "\\..\\a.jpg"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(OpenForReading(path), nullptr);
    }
}

// A file that shrinks while it is read (another writer, a card pulled out) ends the read early; it must not
// fault, as touching a mapping past the new end would.
TEST_F(FileOperations, ReadingWholeFilesFollowsTheirRealEndAndLimit) {
    Make("big.alb", std::string(200000, 'a'));
    // The file is opened at 200000 bytes and cut to 10 before the read, so a size taken at opening
    // would be wrong.
    const int fd = platform::fs::host::OpenPlainFile(Host("big.alb"));
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::truncate(Host("big.alb").c_str(), 10), 0);
    std::string bytes;
    EXPECT_TRUE(platform::fs::host::ReadAll(fd, 1 << 20, bytes));
    EXPECT_EQ(bytes, std::string(10, 'a'));
    ::close(fd);

    Make("big.alb", std::string(5000, 'b'));
    const int again = platform::fs::host::OpenPlainFile(Host("big.alb"));
    ASSERT_GE(again, 0);
    // Cleared first, so the value checked below must come from this read. The 5000 bytes exceed
    // the limit of 4096, and the read fails instead of returning a shortened text.
    errno = 0;
    EXPECT_FALSE(platform::fs::host::ReadAll(again, 4096, bytes));
    EXPECT_EQ(errno, EFBIG);
    ::close(again);
}

// An existing folder counts as a failure with FileExists, so a caller who only needs the folder to
// be there has to check for that code.
TEST_F(FileOperations, CreateDirectory) {
    EXPECT_TRUE(CreateDirectory("\\New"));
    EXPECT_EQ(GetAttributes("\\New"), uint32_t(kAttrDirectory));
    EXPECT_FALSE(CreateDirectory("\\New"));
    EXPECT_EQ(LastError(), ErrorCode::FileExists);
    EXPECT_FALSE(CreateDirectory("\\..\\Escape"));
}
