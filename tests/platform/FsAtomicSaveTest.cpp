#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "FsFixture.h"
#include "platform/LastError.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/HostFiles.h"

using namespace platform::fs;

namespace {

// Runs the whole sequence once. On an early return the AtomicSave is destroyed without Commit(),
// which discards what was written.
bool Save(const QString& path, const std::string& bytes) {
    AtomicSave save;
    if (!save.Begin(path)) return false;
    if (std::fwrite(bytes.data(), 1, bytes.size(), save.File()) != bytes.size()) return false;
    return save.Commit();
}

}  // namespace

// Every save test runs twice: with unnamed temporary files where the file system gives them, and with
// named ones only, as on a FAT storage card.
class AtomicSaving : public DeviceRootTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        DeviceRootTest::SetUp();
        saved_ = host::Seams();
        host::Seams().unnamedTemps = GetParam();
    }
    void TearDown() override {
        host::Seams() = saved_;
        DeviceRootTest::TearDown();
    }
    // Whether a save here really gets a temporary file without a name.
    bool Unnamed() const {
        if (!GetParam()) return false;
        const int fd = ::open(root_.path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        return fd >= 0;
    }

private:
    host::SaveSeams saved_{};
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicSaving, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "UnnamedWhereItCan" : "NamedOnly";
                         });

TEST_P(AtomicSaving, NewFileGetsTheUsualModeAndNoTemporaryFileStays) {
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(Save("\\new.bmp", "BM data"));
    ::umask(mask);
    EXPECT_EQ(testsupport::ReadFile(Host("new.bmp")), "BM data");
    EXPECT_EQ(Mode(Host("new.bmp")), 0644u);
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"new.bmp"});
}

TEST_P(AtomicSaving, ReplacingKeepsModeAndOwner) {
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

// Replacing names the new file and renames it in a child process; with children ignored (reaped by
// the kernel, so no exit status comes back) the save still knows it succeeded.
TEST_P(AtomicSaving, ReplacingWorksWhetherOrNotChildrenAreWaitedFor) {
    Make("a.jpg", "old");
    for (auto handler : {SIG_DFL, SIG_IGN}) {
        const auto previous = std::signal(SIGCHLD, handler);
        const std::string bytes = handler == SIG_IGN ? "ignored" : "waited";
        EXPECT_TRUE(Save("\\a.jpg", bytes));
        std::signal(SIGCHLD, previous);
        EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), bytes);
        EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.jpg"});
    }
}

TEST_P(AtomicSaving, RefusesReadOnlyFilesFoldersAndPathsOutside) {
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

TEST_P(AtomicSaving, FileMadeReadOnlyWhileWritingIsNotReplaced) {
    Make("a.jpg", "old");
    AtomicSave save;
    ASSERT_TRUE(save.Begin("\\a.jpg"));
    std::fputs("new", save.File());
    ::chmod(Host("a.jpg").c_str(), 0444);
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(testsupport::ReadFile(Host("a.jpg")), "old");
    EXPECT_EQ(HostNames(root_.path()), std::set<std::string>{"a.jpg"});
}

TEST_P(AtomicSaving, InterruptedSaveLeavesTheOldFileAndNoTemporaryFile) {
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

TEST_P(AtomicSaving, WriteErrorIsCaughtAtCommit) {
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

TEST_P(AtomicSaving, SavingThroughASymlinkReplacesItsTarget) {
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

TEST_P(AtomicSaving, LibraryWritingThroughItsOwnDescriptorWritesTheTemporaryFile) {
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

namespace {

// What one fsync of a save found: a folder or the file, the file's size, and whether the target already
// held the new bytes.
struct Synced {
    bool folder;
    off_t bytes;
    bool inPlace;
    bool operator==(const Synced& o) const {
        return folder == o.folder && bytes == o.bytes && inPlace == o.inPlace;
    }
};

std::ostream& operator<<(std::ostream& os, const Synced& s) {
    return os << (s.folder ? "folder" : "file") << " bytes " << s.bytes << (s.inPlace ? " in place" : "");
}

struct SyncRecorder {
    static inline std::vector<Synced>* log = nullptr;
    static inline std::string target, bytes;
    static int Fsync(int fd) {
        struct stat st {};
        ::fstat(fd, &st);
        const bool folder = S_ISDIR(st.st_mode);
        log->push_back({folder, folder ? 0 : st.st_size, testsupport::ReadFile(target) == bytes});
        return ::fsync(fd);
    }
};

}  // namespace

// A kill cannot show a missing fsync (the kernel keeps the unwritten pages), so the calls are recorded:
// every byte is written before the file's fsync, the file is put in place after it, and the folder is
// synced after that, for a new file and for one replaced.
TEST_P(AtomicSaving, TheFileIsSyncedWholeBeforeItIsPutInPlaceAndTheFolderAfter) {
    Make("old.jpg", "old");
    const std::string bytes(20000, 'n');
    for (const char* name : {"new.jpg", "old.jpg"}) {
        SCOPED_TRACE(name);
        std::vector<Synced> log;
        SyncRecorder::log = &log;
        SyncRecorder::target = Host(name);
        SyncRecorder::bytes = bytes;
        host::Seams().fsync = SyncRecorder::Fsync;
        const size_t names = HostNames(root_.path()).size();
        AtomicSave save;
        ASSERT_TRUE(save.Begin(QStringLiteral("\\") + QString::fromLatin1(name)));
        EXPECT_EQ(HostNames(root_.path()).size(), names + (Unnamed() ? 0 : 1)) << "the temporary file's name";
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), save.File()), bytes.size());
        EXPECT_TRUE(save.Commit());
        EXPECT_EQ(log, (std::vector<Synced>{{false, off_t(bytes.size()), false}, {true, 0, true}}));
        EXPECT_EQ(HostNames(root_.path()).size(), std::string(name) == "new.jpg" ? names + 1 : names);
    }
}

// A reader that opens the target throughout many saves always finds it, and always whole: the new file
// replaces the old in one step.
TEST_P(AtomicSaving, AReaderNeverFindsTheTargetMissingOrPartial) {
    const std::string versions[2] = {std::string(16384, 'a'), std::string(24576, 'b')};
    Make("a.bmp", versions[0]);
    host::Seams().fsync = [](int) { return 0; };  // durability is not what this looks at
    const std::string target = Host("a.bmp");
    std::atomic<bool> done{false};
    int reads = 0, missing = 0, partial = 0;
    std::thread reader([&] {
        std::string seen;
        while (!done.load()) {
            const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) {
                ++missing;
                continue;
            }
            if (!host::ReadAll(fd, 1 << 20, seen) || (seen != versions[0] && seen != versions[1])) ++partial;
            ::close(fd);
            ++reads;
        }
    });
    int failed = 0;
    for (int i = 0; i < 1000; ++i) failed += Save("\\a.bmp", versions[(i + 1) % 2]) ? 0 : 1;
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(partial, 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(testsupport::ReadFile(target), versions[0]);
}

TEST_P(AtomicSaving, LongNamesAndHostPaths) {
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

TEST_P(AtomicSaving, AWriterKilledMidwayLeavesTheOldFileWholeAndNothingElse) {
    const std::string old(300000, 'o');
    Make("a.bmp", old);
    for (int round = 0; round < 2; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            AtomicSave save;
            if (!save.Begin("\\a.bmp")) ::_exit(1);
            const std::string part(100000, 'n');
            std::fwrite(part.data(), 1, part.size(), save.File());
            std::fflush(save.File());
            // The second round also holds a named temporary file, as a writer on a file system without
            // unnamed ones does.
            std::string named;
            if (round == 1 && platform::fs::host::CreateTempBeside(save.TargetHostPath(), named) < 0)
                ::_exit(1);
            ::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        ::close(ready[1]);
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        EXPECT_EQ(testsupport::ReadFile(Host("a.bmp")), old);
    }
    // The named leftovers of the second round (its save's own too, on the named route) go with the next
    // save into that folder; a temporary file whose writer still lives stays.
    EXPECT_EQ(HostNames(root_.path()).size(), Unnamed() ? 2u : 3u);
    std::string live;
    const int liveFd = platform::fs::host::CreateTempBeside(Host("b.bmp"), live);
    ASSERT_GE(liveFd, 0);
    EXPECT_TRUE(Save("\\c.bmp", "new"));
    EXPECT_EQ(HostNames(root_.path()),
              (std::set<std::string>{"a.bmp", "c.bmp", std::filesystem::path(live).filename().string()}));
    ::close(liveFd);
}

TEST(AtomicSaveNames, OnlyOurTemporaryNamesAreSwept) {
    using platform::fs::host::IsTempName;
    // A temporary name is a dot, a non-empty name, .tmp- and exactly six letters or digits.
    // Sweeping deletes files by this pattern, so a looser match could remove a user's own file.
    for (const char* name : {".a.jpg.tmp-AbC123", ".registry.reg.tmp-XXXXXX", ".x.tmp-000000"})
        EXPECT_TRUE(IsTempName(name)) << name;
    // Among the near misses are a missing leading dot, endings of five and seven characters, a dot
    // as the sixth character, and nothing between the leading dot and .tmp-.
    for (const char* name : {"a.jpg.tmp-AbC123", ".a.jpg.tmp-AbC12", ".a.jpg.tmp-AbC1234",
                             ".a.jpg.tmp-AbC12.", "..tmp-AbC123", ".a.jpg", ".tmp-AbC123"})
        EXPECT_FALSE(IsTempName(name)) << name;
}

namespace {

// A 1 MiB tmpfs of our own, where root may mount one.
class SmallFileSystem {
public:
    // Without root, or if mounting fails, the object is still valid but Mounted() is false, and
    // the test skips itself.
    SmallFileSystem() {
        if (::geteuid() != 0) return;
        const std::string options = "size=1m,mode=0700";
        mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        // MNT_DETACH takes the mount out of the tree even if it is still busy. This runs before
        // dir_ is destroyed, because members go after the destructor body.
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    bool MakeReadOnly() const {
        // A remount changes the flags of the existing mount, so the files already there stay and
        // can still be read.
        return ::mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    const std::string& Path() const { return dir_.path(); }

private:
    testsupport::TempDir dir_;
    bool mounted_ = false;
};

// Saves `bytes` as `host` the way the picture writers do: whatever write fails, they stop and return.
bool SaveLikeAWriter(const std::string& host, const std::string& bytes) {
    // Returning after a failed write destroys this object before the caller asks for the error, so
    // its cleanup must not overwrite the recorded cause.
    AtomicSave save;
    if (!save.BeginHost(host)) return false;
    for (size_t done = 0; done < bytes.size(); done += 4096)
        if (std::fwrite(bytes.data() + done, 1, std::min<size_t>(4096, bytes.size() - done), save.File()) ==
            0)
            return false;
    return save.Commit();
}

}  // namespace

TEST(AtomicSaveFailures, AFullOrReadOnlyDiskSaysSoAndKeepsTheOldFile) {
    SmallFileSystem fs;
    if (!fs.Mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const std::string target = fs.Path() + "/a.jpg";
    // The old file takes 300000 of the 1048576 bytes, leaving under 750000. The 2 MiB written next
    // cannot fit beside it, so the disk fills while the old file is still in place.
    const std::string old(300000, 'o');
    ASSERT_TRUE(testsupport::WriteFile(target, old));
    EXPECT_FALSE(SaveLikeAWriter(target, std::string(2 << 20, 'n')));
    EXPECT_EQ(platform::LastError(), platform::ErrorCode::DiskFull);
    EXPECT_EQ(platform::LastErrno(), ENOSPC);
    EXPECT_NE(platform::LastErrorText().indexOf(QStringLiteral("ENOSPC")), -1)
        << platform::LastErrorText().toStdString();
    EXPECT_EQ(testsupport::ReadFile(target), old);
    // A writer that does not look at its writes hears of it at Commit().
    {
        AtomicSave save;
        ASSERT_TRUE(save.BeginHost(target));
        const std::string big(2 << 20, 'n');
        // The result is ignored on purpose. Commit() has to find the failed write afterwards and
        // still report ENOSPC as its cause.
        std::fwrite(big.data(), 1, big.size(), save.File());
        EXPECT_FALSE(save.Commit());
        EXPECT_EQ(platform::LastErrno(), ENOSPC);
    }
    EXPECT_EQ(testsupport::ReadFile(target), old);

    // Linux refuses this remount while a file is open for writing, so the saves above must have
    // closed theirs by now.
    ASSERT_TRUE(fs.MakeReadOnly());
    EXPECT_FALSE(SaveLikeAWriter(target, "new"));
    EXPECT_EQ(platform::LastErrno(), EROFS);
    EXPECT_NE(platform::LastErrorText().indexOf(QStringLiteral("EROFS")), -1);
    EXPECT_EQ(testsupport::ReadFile(target), old);
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(fs.Path())) names.insert(e.path().filename());
    // The listing comes after three failed saves, so it shows that none of them left a temporary
    // file.
    EXPECT_EQ(names, std::set<std::string>{"a.jpg"});
}
