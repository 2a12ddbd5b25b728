#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "FsFixture.h"
#include "platform/LastError.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/HostFiles.h"

using namespace platform::fs;

namespace {

// An empty list can mean that nothing matched or that the folder could not be listed; only the
// flag tells them apart. "\f\*.bmp" gives no names but sets it to true.
QStringList Names(const QString& pattern, bool* ok = nullptr) {
    std::vector<FindEntry> entries;
    const bool listed = FindFiles(pattern, entries);
    if (ok) *ok = listed;
    QStringList names;
    for (const FindEntry& e : entries) names << e.name;
    return names;
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged. The
// name must match in case too, and null means there is no such entry.
const FindEntry* Find(const std::vector<FindEntry>& entries, const QString& name) {
    for (const FindEntry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace

using Listing = DeviceRootTest;

// The pattern has to cover the whole name, so "*.jpg" leaves out "a.jpgx", yet "*" may stand for
// nothing, which lets ".jpg" in. In "*.jp*" the last star takes "g.txt" of "x.jpg.txt". Folders
// are matched like files.
TEST_F(Listing, MatchesWithoutRegardToCaseAndSortsByName) {
    for (const char* name :
         {"b.jpg", "A.JPG", "c.Jpeg", "a.gif", "x.jpg.txt", "jpg", ".jpg", "a.jpgx", "d.jp"})
        Make(std::string("f/") + name);
    MakeDir("f/Sub.jpg");
    struct Case {
        const char* pattern;
        QStringList names;
    } cases[] = {
        {"\\f\\*.jpg", {".jpg", "A.JPG", "b.jpg", "Sub.jpg"}},
        {"\\f\\*.JPEG", {"c.Jpeg"}},
        {"\\f\\*",
         {".jpg", "a.gif", "A.JPG", "a.jpgx", "b.jpg", "c.Jpeg", "d.jp", "jpg", "Sub.jpg", "x.jpg.txt"}},
        {"\\f\\?.jp?", {"A.JPG", "b.jpg"}},  // "?" needs a character: not "d.jp"
        {"\\f\\*.jp*", {".jpg", "A.JPG", "a.jpgx", "b.jpg", "c.Jpeg", "d.jp", "Sub.jpg", "x.jpg.txt"}},
        {"\\f\\a.*", {"a.gif", "A.JPG", "a.jpgx"}},
        {"\\f\\B.JPG", {"b.jpg"}},
        {"\\f\\*.bmp", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        bool ok = false;
        EXPECT_EQ(Names(c.pattern, &ok), c.names);
        EXPECT_TRUE(ok);
    }
}

// The host can hold names that differ only in case. Such ties are settled by plain character
// order, capitals first, so the result does not depend on the order in which the host returns
// them.
TEST_F(Listing, NamesEqualButForCaseHaveAFixedOrder) {
    for (const char* name : {"a.jpg", "A.jpg", "B.jpg", "b.JPG"}) Make(std::string("f/") + name);
    EXPECT_EQ(Names("\\f\\*"), (QStringList{"A.jpg", "a.jpg", "B.jpg", "b.JPG"}));
}

TEST_F(Listing, ReportsAttributesSizesAndTimes) {
    Make("f/pic.jpg", "12345");
    Make("f/ro.jpg", "1");
    ::chmod(Host("f/ro.jpg").c_str(), 0444);
    MakeDir("f/Trip");
    // The first time is the last access, the second the last modification. Different values show
    // that the two are not swapped.
    struct timespec times[2] = {{1000000000, 0}, {1234567890, 0}};
    ::utimensat(AT_FDCWD, Host("f/pic.jpg").c_str(), times, 0);
    std::vector<FindEntry> entries;
    ASSERT_TRUE(FindFiles("\\f\\*", entries));
    ASSERT_EQ(entries.size(), 3u);
    const FindEntry* pic = Find(entries, "pic.jpg");
    const FindEntry* ro = Find(entries, "ro.jpg");
    const FindEntry* trip = Find(entries, "Trip");
    // Stops here if an entry is missing, since the pointers are used below.
    ASSERT_TRUE(pic && ro && trip);
    EXPECT_EQ(pic->attributes, 0u);
    EXPECT_EQ(pic->size, 5u);
    EXPECT_EQ(pic->times.modified, 1234567890);
    EXPECT_EQ(pic->times.accessed, 1000000000);
    // The creation time cannot be set through utimensat, so no exact value can be expected.
    EXPECT_GT(pic->times.created, 0);
    // Root could write to this file regardless, so the flag has to come from the mode bits and not
    // from a trial of access.
    EXPECT_EQ(ro->attributes, uint32_t(kAttrReadOnly));
    EXPECT_EQ(trip->attributes, uint32_t(kAttrDirectory));
    // Hosts often report a size of their own for a folder; the listing gives zero instead.
    EXPECT_EQ(trip->size, 0u);
    // The single-file queries agree with the listing.
    EXPECT_EQ(GetAttributes("\\f\\ro.jpg"), uint32_t(kAttrReadOnly));
    EXPECT_EQ(GetAttributes("\\f\\Trip"), uint32_t(kAttrDirectory));
    EXPECT_EQ(GetAttributes("\\f\\missing.jpg"), kInvalidAttributes);
    // A path that cannot be mapped gives the same answer as a missing file.
    EXPECT_EQ(GetAttributes("\\..\\f"), kInvalidAttributes);
    uint64_t size = 0;
    EXPECT_TRUE(GetSize("\\f\\pic.jpg", size));
    EXPECT_EQ(size, 5u);
    FileTimes t;
    EXPECT_TRUE(GetTimes("\\f\\pic.jpg", t));
    EXPECT_EQ(t.modified, 1234567890);
    EXPECT_FALSE(GetTimes("\\f\\missing.jpg", t));
    EXPECT_TRUE(SetReadOnly("\\f\\pic.jpg", true));
    EXPECT_EQ(GetAttributes("\\f\\pic.jpg"), uint32_t(kAttrReadOnly));
    EXPECT_TRUE(SetReadOnly("\\f\\pic.jpg", false));
    EXPECT_EQ(GetAttributes("\\f\\pic.jpg"), 0u);
}

TEST_F(Listing, SkipsWhatTheDeviceCannotShow) {
    Make("f/good.jpg");
    Make("f/back\\slash.jpg");
    Make("f/latin1-\xe9.jpg");
    ASSERT_EQ(::mkfifo(Host("f/pipe.jpg").c_str(), 0644), 0);
    std::filesystem::create_symlink(Host("f/gone.jpg"), Host("f/dangling.jpg"));
    std::filesystem::create_symlink(Host("f/good.jpg"), Host("f/link.jpg"));
    static QStringList logged;
    logged.clear();
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        logged << m;
    });
    EXPECT_EQ(Names("\\f\\*"), (QStringList{"good.jpg", "link.jpg"}));
    EXPECT_EQ(Names("\\f\\*.jpg"), (QStringList{"good.jpg", "link.jpg"}));
    qInstallMessageHandler(before);
    // The two names a device path cannot hold are said once each, however often they are listed.
    EXPECT_EQ(logged.filter(QStringLiteral("left out")).size(), 2) << logged.join('\n').toStdString();
    EXPECT_EQ(logged.filter(QStringLiteral("back\\slash.jpg")).size(), 1);
}

// Walks of folder trees leave the kernel's own folders alone, by path and by file-system type.
TEST(PseudoFileSystems, AreKnownByPathAndByType) {
    for (const char* path : {"/proc", "/proc/self", "/sys", "/sys/kernel", "/dev", "/dev/shm"})
        EXPECT_TRUE(platform::fs::host::IsPseudoFileSystem(path)) << path;
    for (const char* path : {"/", "/devices", "/system", "/tmp"})
        EXPECT_FALSE(platform::fs::host::IsPseudoFileSystem(path)) << path;
    // The same look through a descriptor a walk holds, where the kernel's folders are mounted at all.
    for (const auto& [path, pseudo] : {std::pair{"/proc/self", true}, {"/sys/kernel", true}, {"/", false}, {"/tmp", false}}) {
        const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        EXPECT_EQ(platform::fs::host::IsOnPseudoFileSystem(fd), pseudo) << path;
        ::close(fd);
    }
}

TEST_F(Listing, FolderThatCannotBeListedGivesACleanFalse) {
    Make("file.jpg");
    std::filesystem::create_symlink(Host("nowhere"), Host("dangling"));
    for (const char* pattern : {"\\missing\\*", "\\file.jpg\\*", "\\dangling\\*", "\\..\\*", "*.jpg", ""}) {
        SCOPED_TRACE(pattern);
        // The vector starts with three entries to show that a failed listing empties it and leaves
        // no stale results for a caller who ignores the return value.
        std::vector<FindEntry> entries(3);
        EXPECT_FALSE(FindFiles(pattern, entries));
        EXPECT_TRUE(entries.empty());
    }
}

TEST_F(Listing, FolderWithoutReadPermissionGivesACleanFalse) {
    // Root reads any folder, so the listing runs in a child that has given up root.
    MakeDir("locked");
    Make("locked/a.jpg");
    ::chmod(root_.path().c_str(), 0755);
    ::chmod(Host("locked").c_str(), 0);
    // The child inherits the configuration and so lists the same root. The root folder was opened
    // to other users above, so that the failure comes from "locked" itself and not from the way to
    // it.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to go first, because after giving up the user the process may no longer
        // change it. The child leaves by _exit, which skips destructors, so the temporary folders
        // stay for the parent.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        std::vector<FindEntry> entries(1);
        const bool listed = FindFiles("\\locked\\*", entries);
        ::_exit(!listed && entries.empty() && platform::LastError() == platform::ErrorCode::AccessDenied ? 0
                                                                                                         : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // 0 means the listing failed as expected, 1 that it did not, and 2 that root could not be
    // given up.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The link appears as a folder with the volume and file index of its target, the same pair as "f"
// in the root. Comparing these pairs lets a walk through the folders stop, where paths alone would
// grow without end as "\f\inner\loop\inner\loop".
TEST_F(Listing, FolderLinkedIntoItselfIsRecognisable) {
    MakeDir("f/inner");
    std::filesystem::create_directory_symlink(Host("f"), Host("f/inner/loop"));
    std::vector<FindEntry> top, inner;
    ASSERT_TRUE(FindFiles("\\*", top));
    ASSERT_TRUE(FindFiles("\\f\\inner\\*", inner));
    ASSERT_EQ(top.size(), 1u);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].attributes, uint32_t(kAttrDirectory));
    EXPECT_EQ(inner[0].volume, top[0].volume);
    EXPECT_EQ(inner[0].fileIndex, top[0].fileIndex);
}

TEST_F(Listing, RootListsStorageCardsAsTemporaryFolders) {
    testsupport::TempDir second;
    Make("My Documents/a.jpg");
    MakeDir("Storage Card");  // a host folder of a card's name is hidden by the card
    MakeDir("storage card2");
    MakeDir("Storage Card3");  // the third card is not there, but the name is still the card's
    MakeDir("Storage Card4");  // there are only three cards: an ordinary folder
    ASSERT_TRUE(testsupport::WriteFile(outside_.file("card.jpg"), "c"));
    // Three configured cards reserve three names, even though the third folder does not exist. A
    // card without a folder is not listed, and a host folder of the same name does not take its
    // place.
    UseCards({QString::fromStdString(outside_.path()), QString::fromStdString(second.path()),
              "/nonexistent/card"});
    std::vector<FindEntry> entries;
    ASSERT_TRUE(FindFiles("\\*", entries));
    QStringList names;
    for (const FindEntry& e : entries) names << e.name;
    EXPECT_EQ(names, (QStringList{"My Documents", "Storage Card", "Storage Card2", "Storage Card4"}));
    // The temporary flag is what tells a card from an ordinary folder. The name is not enough:
    // "Storage Card4" fits the same pattern but lacks the flag.
    EXPECT_EQ(Find(entries, "Storage Card")->attributes, uint32_t(kAttrDirectory | kAttrTemporary));
    EXPECT_EQ(Find(entries, "Storage Card2")->attributes, uint32_t(kAttrDirectory | kAttrTemporary));
    EXPECT_EQ(Find(entries, "Storage Card4")->attributes, uint32_t(kAttrDirectory));
    EXPECT_EQ(Find(entries, "My Documents")->attributes, uint32_t(kAttrDirectory));
    // The pattern that finds the cards, and the root written the ways callers write it.
    for (const char* pattern : {"\\Storage Card*", "\\\\Storage Card*", "\\storage card*"}) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(Names(pattern), (QStringList{"Storage Card", "Storage Card2", "Storage Card4"}));
    }
    EXPECT_EQ(GetAttributes("\\Storage Card"), uint32_t(kAttrDirectory | kAttrTemporary));
    EXPECT_EQ(GetAttributes("\\Storage Card3"), kInvalidAttributes);
    EXPECT_EQ(GetAttributes("\\Storage Card4"), uint32_t(kAttrDirectory));
    EXPECT_EQ(GetAttributes("\\Storage Card\\card.jpg"), 0u);
    EXPECT_EQ(Names("\\Storage Card\\*.JPG"), QStringList{"card.jpg"});
    // Cards are listed in the root only.
    EXPECT_EQ(Names("\\My Documents\\*"), QStringList{"a.jpg"});
}
