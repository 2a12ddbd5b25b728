#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "FsFixture.h"
#include "platform/LastError.h"
#include "platform/fs/AtomicSave.h"

using namespace platform::fs;

namespace {

bool Save(const QString& path, const std::string& bytes) {
    AtomicSave save;
    if (!save.Begin(path)) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), save.File()) != bytes.size()) return false;
    return save.Commit();
}

}  // namespace

using AtomicSaving = DeviceRootTest;

TEST_F(AtomicSaving, NewFileGetsTheUsualModeAndNoTemporaryFileStays) {
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(Save("\\new.bmp", "BM data"));
    ::umask(mask);
    EXPECT_EQ(testsupport::ReadFile(Host("new.bmp")), "BM data");
    EXPECT_EQ(Mode(Host("new.bmp")), 0644u);
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"new.bmp"});
}

TEST_F(AtomicSaving, ReplacingKeepsModeAndOwner) {
    Make("a.jpg", "old");
    ::chmod(Host("a.jpg").c_str(), 0604);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(Host("a.jpg").c_str(), 1234, 5678), 0);
    }
    EXPECT_TRUE(Save("\\a.jpg", "new content"));
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), "new content");
    EXPECT_EQ(Mode(Host("a.jpg")), 0604u);
    if (root) {
        struct stat st {};
        ::stat(Host("a.jpg").c_str(), &st);
        EXPECT_EQ(st.st_uid, 1234u);
        EXPECT_EQ(st.st_gid, 5678u);
    }
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.jpg"});
}

TEST_F(AtomicSaving, RefusesReadOnlyFilesFoldersAndPathsOutside) {
    Make("ro.jpg", "keep");
    ::chmod(Host("ro.jpg").c_str(), 0444);
    MakeDir("folder");
    ASSERT_EQ(::mkfifo(Host("pipe.jpg").c_str(), 0644), 0);
    for (const char* path :
         {"\\ro.jpg", "\\folder", "\\pipe.jpg", "\\..\\x.jpg", "\\missing\\x.jpg", "x.jpg"}) {
        SCOPED_TRACE(path);
        AtomicSave save;
        EXPECT_FALSE(save.Begin(path));
        EXPECT_EQ(save.File(), nullptr);
        EXPECT_FALSE(save.Commit());
    }
    EXPECT_EQ(testsupport::ReadFile(Host("ro.jpg")), "keep");
    EXPECT_EQ(HostNames(root_.path()), (std::set<std::string>{"folder", "pipe.jpg", "ro.jpg"}));
}

TEST_F(AtomicSaving, FileMadeReadOnlyWhileWritingIsNotReplaced) {
    Make("a.jpg", "old");
    AtomicSave save;
    ASSERT_TRUE(save.Begin("\\a.jpg"));
    std::fputs("new", save.File());
    ::chmod(Host("a.jpg").c_str(), 0444);
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), "old");
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.jpg"});
}

TEST_F(AtomicSaving, InterruptedSaveLeavesTheOldFileAndNoTemporaryFile) {
    const std::string old(100000, 'o');
    Make("a.jpg", old);
    {
        // A writer that gives up halfway: the save object goes without Commit.
        AtomicSave save;
        ASSERT_TRUE(save.Begin("\\a.jpg"));
        const std::string half(50000, 'n');
        std::fwrite(half.data(), 1, half.size(), save.File());
        std::fflush(save.File());
        EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), old);
    }
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), old);
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.jpg"});

    AtomicSave abandoned;
    ASSERT_TRUE(abandoned.Begin("\\a.jpg"));
    std::fputs("partial", abandoned.File());
    abandoned.Abandon();
    EXPECT_FALSE(abandoned.Commit());
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), old);
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.jpg"});
}

TEST_F(AtomicSaving, WriteErrorIsCaughtAtCommit) {
    Make("a.jpg", "old");
    AtomicSave save;
    ASSERT_TRUE(save.Begin("\\a.jpg"));
    // The descriptor goes away under the stream: its buffered writes can no longer reach the disk,
    // which is what a full disk looks like to a writer that does not check every call.
    std::fputs("new content", save.File());
    const int fd = ::fileno(save.File());
    const int spare = ::dup(fd);
    ::close(fd);
    std::fputs("more", save.File());
    EXPECT_FALSE(save.Commit());
    ::close(spare);
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), "old");
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.jpg"});
}

TEST_F(AtomicSaving, SavingThroughASymlinkReplacesItsTarget) {
    Make("real/a.jpg", "old");
    ::chmod(Host("real/a.jpg").c_str(), 0640);
    std::filesystem::create_directories(Host("links"));
    std::filesystem::create_symlink("../real/a.jpg", Host("links/a.jpg"));
    std::filesystem::create_symlink("a.jpg", Host("links/chain.jpg"));
    std::filesystem::create_symlink(Host("real/new.jpg"), Host("links/dangling.jpg"));
    EXPECT_TRUE(Save("\\links\\chain.jpg", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(Host("links/a.jpg")));
    EXPECT_TRUE(std::filesystem::is_symlink(Host("links/chain.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Host("real/a.jpg")), "new");
    EXPECT_EQ(Mode(Host("real/a.jpg")), 0640u);
    // A link to a file not made yet gets that file.
    EXPECT_TRUE(Save("\\links\\dangling.jpg", "fresh"));
    EXPECT_TRUE(std::filesystem::is_symlink(Host("links/dangling.jpg")));
    EXPECT_EQ(testsupport::ReadFile(Host("real/new.jpg")), "fresh");
    EXPECT_EQ(HostNames(Host("real")), (std::set<std::string>{"a.jpg", "new.jpg"}));
    // A link to a read-only file is as read-only as the file.
    ::chmod(Host("real/a.jpg").c_str(), 0444);
    EXPECT_FALSE(Save("\\links\\a.jpg", "x"));
    EXPECT_EQ(testsupport::ReadFile(Host("real/a.jpg")), "new");
    // A loop of links is no file at all.
    std::filesystem::create_symlink("loop2", Host("links/loop1"));
    std::filesystem::create_symlink("loop1", Host("links/loop2"));
    EXPECT_FALSE(Save("\\links\\loop1", "x"));
}

TEST_F(AtomicSaving, LibraryWritingThroughItsOwnDescriptorWritesTheTemporaryFile) {
    Make("a.tif", "old");
    AtomicSave save;
    ASSERT_TRUE(save.Begin("\\a.tif"));
    EXPECT_EQ(save.TargetHostPath(), Host("a.tif"));
    const int fd = ::dup(save.Descriptor());
    const std::string bytes = "written by a library";
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
    EXPECT_TRUE(save.Commit());
    EXPECT_EQ(testsupport::ReadFile(Host("a.tif")), bytes);
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.tif"});
}

TEST_F(AtomicSaving, LongNamesAndHostPaths) {
    const std::string name(250, 'n');
    EXPECT_TRUE(Save(QString::fromStdString("\\" + name), "long"));
    EXPECT_EQ(testsupport::ReadFile(Host(name)), "long");
    AtomicSave save;
    ASSERT_TRUE(save.BeginHost(outside_.file("registry.reg")));
    std::fputs("REGEDIT4\n", save.File());
    EXPECT_TRUE(save.Commit());
    EXPECT_EQ(testsupport::ReadFile(outside_.file("registry.reg")), "REGEDIT4\n");
    EXPECT_EQ(HostNames(outside_.path()), std::set<std::string>{"registry.reg"});
}
