#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/fs/DevicePaths.h"
#include "platform/registry/Registry.h"
#include "support/TestSupport.h"

using namespace platform::registry;
namespace stdfs = std::filesystem;

namespace {

const QString kSettingsKey = QStringLiteral("Software\\Belvaresco Digital\\Belvaresco View");

// Every test gets its own store and XDG folders.
class RegistryTest : public ::testing::Test {
protected:
    // Lists what lies beside the store, lock and set-aside files included. The names are sorted
    // because a directory is read in no fixed order and tests compare by position. The folder must
    // exist, or the iterator throws.
    std::vector<std::string> StoreFolderNames() const {
        std::vector<std::string> names;
        for (const auto& e : stdfs::directory_iterator(stdfs::path(store_).parent_path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Tells whether the store was replaced: a file rewritten in place keeps its inode, while a new
    // file put in its place has another. Returns 0 when the store is missing, so callers must rule
    // out 0 before comparing.
    ino_t StoreInode() const {
        struct stat st;
        return ::stat(store_.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    // The order matters: folders_ is built from the path of dir_ and store_ from folders_, and
    // destruction runs in reverse, so folders_ goes before the directory. store_ is a copy and
    // keeps its value when a test changes the environment.
    testsupport::TempDir dir_;
    testsupport::PrivateUserFolders folders_{dir_.path()};
    const std::string store_ = folders_.store();
};

}  // namespace

TEST_F(RegistryTest, StorePathFollowsTheEnvironment) {
    EXPECT_EQ(StorePath(), store_);
    // Each step takes away the source used so far: first the variable that names the store itself,
    // then XDG_CONFIG_HOME, which counts only when it is absolute, which leaves .config under
    // HOME.
    unsetenv("ORVANEL_REGISTRY");
    EXPECT_EQ(StorePath(), dir_.file("config/orvanel/registry.reg"));
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    // Copied into a string because setenv may invalidate what getenv returned, and HOME is put
    // back for the tests that follow.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", dir_.path().c_str(), 1);
    EXPECT_EQ(StorePath(), dir_.file(".config/orvanel/registry.reg"));
    setenv("HOME", home.c_str(), 1);
}

TEST_F(RegistryTest, ValuesOutliveTheKeyAndKeyNamesIgnoreCase) {
    {
        Key key;
        ASSERT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
        EXPECT_TRUE(key.SetNumber(QStringLiteral("Rescale Type"), 3));
        EXPECT_TRUE(key.SetString(QStringLiteral("OpenAlbumParam"), QStringLiteral("\"\\Temp\\a b.jpg\"")));
    }
    Key key;
    ASSERT_TRUE(
        key.Open(Root::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\belvaresco digital\\BELVARESCO VIEW")));
    uint32_t n = 0;
    EXPECT_TRUE(key.QueryNumber(QStringLiteral("rescale type"), n));
    EXPECT_EQ(n, 3u);
    QString s;
    EXPECT_TRUE(key.QueryString(QStringLiteral("OpenAlbumParam"), s));
    EXPECT_EQ(s, QStringLiteral("\"\\Temp\\a b.jpg\""));
    // The same key under the other root does not exist.
    EXPECT_FALSE(Key().Open(Root::HKEY_CLASSES_ROOT, kSettingsKey));

    Key album, command, same;
    ASSERT_TRUE(album.Create(Root::HKEY_CLASSES_ROOT, QStringLiteral("ovalbum")));
    ASSERT_TRUE(command.Create(album, QStringLiteral("Shell\\Open\\Command")));
    EXPECT_TRUE(command.SetString(QString(), QStringLiteral("cmd")));
    ASSERT_TRUE(same.Open(Root::HKEY_CLASSES_ROOT, QStringLiteral("OVALBUM\\shell\\open\\command")));
    EXPECT_TRUE(same.QueryString(QString(), s));
    EXPECT_EQ(s, QStringLiteral("cmd"));
}

TEST_F(RegistryTest, QueryFillsAtMostTheBufferAsTheDeviceDoes) {
    Key key;
    ASSERT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    ASSERT_TRUE(key.SetNumber(QStringLiteral("n"), 0x11223344));
    ASSERT_TRUE(key.SetString(QStringLiteral("s"), QStringLiteral("abc")));
    // Sizes are in bytes. A number takes 4; abc takes 8, three UTF-16 units and a closing zero of
    // two bytes each. The size needed comes back even when the call fails, so a caller learns how
    // much room to offer.
    const struct {
        const char* value;
        uint32_t bufferSize;
        bool ok;
        uint32_t sizeAfter;
        ValueType type;
    } cases[] = {
        {"n", 4, true, 4, ValueType::Number},  {"n", 64, true, 4, ValueType::Number},
        {"n", 3, false, 4, ValueType::Number}, {"s", 8, true, 8, ValueType::String},
        {"s", 7, false, 8, ValueType::String}, {"s", 0, false, 8, ValueType::String},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " into " + std::to_string(c.bufferSize));
        unsigned char buffer[64];
        std::fill(std::begin(buffer), std::end(buffer), 0xee);
        uint32_t size = c.bufferSize;
        // Starts as the wrong type, so a match proves that the call wrote it, even for a value
        // that did not fit.
        ValueType type = c.type == ValueType::Number ? ValueType::String : ValueType::Number;
        EXPECT_EQ(key.QueryValue(QString::fromLatin1(c.value), &type, buffer, &size), c.ok);
        EXPECT_EQ(size, c.sizeAfter);
        EXPECT_EQ(type, c.type);
        if (!c.ok) {
            EXPECT_EQ(buffer[0], 0xee) << "a value that does not fit is not copied";
        }
    }
    unsigned char buffer[8];
    uint32_t size = 8;
    ASSERT_TRUE(key.QueryValue(QStringLiteral("s"), nullptr, buffer, &size));
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(buffer), 8), QByteArray("a\0b\0c\0\0\0", 8));
    // Without a buffer the call only asks for the size and succeeds, while the same size of 0 with
    // a buffer fails in the table above.
    size = 0;
    EXPECT_TRUE(key.QueryValue(QStringLiteral("s"), nullptr, nullptr, &size));
    EXPECT_EQ(size, 8u);
    EXPECT_FALSE(key.QueryValue(QStringLiteral("missing"), nullptr, buffer, &size));
    // A string set with a shorter length than its text keeps what the length covers.
    ASSERT_TRUE(key.SetValue(QStringLiteral("t"), ValueType::String, u"hello", 4));
    QString s;
    EXPECT_TRUE(key.QueryString(QStringLiteral("t"), s));
    EXPECT_EQ(s, QStringLiteral("he"));
    // Two bytes are too few for a number. The huge text fills kMaxValueBytes by itself, and its
    // closing zero takes it over the limit.
    EXPECT_FALSE(key.SetValue(QStringLiteral("bad"), ValueType::Number, "\1\2", 2));
    EXPECT_FALSE(key.SetString(QStringLiteral("huge"), QString(kMaxValueBytes / 2, QLatin1Char('x'))));
}

TEST_F(RegistryTest, ReadOnlyAndClosedKeysChangeNothing) {
    Key writer;
    ASSERT_TRUE(writer.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    Key reader;
    // Open gives a key that can only read. Create gives one that can write, even when the key
    // exists already.
    ASSERT_TRUE(reader.Open(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    EXPECT_FALSE(reader.SetNumber(QStringLiteral("n"), 1));
    EXPECT_FALSE(reader.DeleteValue(QStringLiteral("n")));
    // The right to write goes along with the move, and the key moved from behaves like a closed
    // one.
    Key moved = std::move(writer);
    EXPECT_FALSE(writer.SetNumber(QStringLiteral("n"), 1));
    EXPECT_TRUE(moved.SetNumber(QStringLiteral("n"), 1));
    moved.Close();
    EXPECT_FALSE(moved.SetNumber(QStringLiteral("n"), 2));
    uint32_t n = 0;
    // The reader was opened before the value was written and still sees it. It finds 1 because the
    // write of 2 through the closed key had no effect.
    EXPECT_TRUE(reader.QueryNumber(QStringLiteral("n"), n));
    EXPECT_EQ(n, 1u);
    EXPECT_FALSE(Key().Open(Root::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Nobody")));
    for (const QString& bad :
         {QStringLiteral("\\Software"), QStringLiteral("a\\\\b"), QStringLiteral("a\nb")})
        EXPECT_FALSE(Key().Create(Root::HKEY_CLASSES_ROOT, bad));
}

TEST_F(RegistryTest, DeletingValuesAndKeys) {
    Key key, sub;
    ASSERT_TRUE(key.Create(Root::HKEY_CLASSES_ROOT, QStringLiteral("jpegimage")));
    ASSERT_TRUE(sub.Create(key, QStringLiteral("shell\\open\\command")));
    ASSERT_TRUE(key.SetString(QStringLiteral("v"), QStringLiteral("x")));
    EXPECT_TRUE(key.DeleteValue(QStringLiteral("V")));
    EXPECT_FALSE(key.DeleteValue(QStringLiteral("v")));
    QString s;
    EXPECT_FALSE(key.QueryString(QStringLiteral("v"), s));

    EXPECT_TRUE(DeleteKey(Root::HKEY_CLASSES_ROOT, QStringLiteral("JPEGIMAGE")));
    EXPECT_FALSE(Key().Open(Root::HKEY_CLASSES_ROOT, QStringLiteral("jpegimage\\shell")));
    // A key removed while open is gone for its holder too; nothing brings it back.
    EXPECT_FALSE(sub.SetString(QString(), QStringLiteral("cmd")));
    EXPECT_FALSE(Key().Open(Root::HKEY_CLASSES_ROOT, QStringLiteral("jpegimage")));
    EXPECT_FALSE(DeleteKey(Root::HKEY_CLASSES_ROOT, QStringLiteral("jpegimage")));
}

TEST_F(RegistryTest, UnchangedValuesAreNotRewritten) {
    Key key;
    ASSERT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    ASSERT_TRUE(key.SetNumber(QStringLiteral("n"), 1));
    const ino_t before = StoreInode();
    // Without this check, two failed lookups would compare equal below and prove nothing.
    ASSERT_NE(before, 0u);
    // Neither setting an equal value nor creating a key that exists writes the store, yet both
    // report success. The name differs only in letter case and so means the same value.
    EXPECT_TRUE(key.SetNumber(QStringLiteral("N"), 1));
    EXPECT_TRUE(Key().Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    EXPECT_EQ(StoreInode(), before);
    EXPECT_TRUE(key.SetNumber(QStringLiteral("n"), 2));
    EXPECT_NE(StoreInode(), before);
    EXPECT_EQ(StoreFolderNames(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));
    struct stat st;
    ASSERT_EQ(::stat(store_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RegistryTest, InstallPathIsTheProgramsFolderUnlessStored) {
    char exe[PATH_MAX] = {};
    // readlink adds no closing zero; the zeroed buffer and the byte held back supply it.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    QString expected;
    ASSERT_TRUE(platform::fs::ToDevicePath(stdfs::path(exe).parent_path().string(), expected));

    Key key;
    ASSERT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    QString s;
    // Nothing is stored under this name yet, so the answer is the folder of the running program as
    // a device path. A stored value takes precedence over it, and the parent key, checked below,
    // does not offer the value at all.
    EXPECT_TRUE(key.QueryString(QStringLiteral("installpath"), s));
    EXPECT_EQ(s, expected);
    EXPECT_TRUE(s.startsWith(QLatin1Char('\\')) && !s.endsWith(QLatin1Char('\\')));
    ASSERT_TRUE(key.SetString(QStringLiteral("InstallPath"), QStringLiteral("\\Program Files\\Orvanel")));
    EXPECT_TRUE(key.QueryString(QStringLiteral("InstallPath"), s));
    EXPECT_EQ(s, QStringLiteral("\\Program Files\\Orvanel"));

    Key other;
    ASSERT_TRUE(other.Create(Root::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Belvaresco Digital")));
    EXPECT_FALSE(other.QueryString(QStringLiteral("InstallPath"), s));
    EXPECT_FALSE(Key().Open(Root::HKEY_CLASSES_ROOT, kSettingsKey));
}

TEST_F(RegistryTest, AnUnreadableStoreIsMovedAsideAndAFreshOneBegins) {
    const std::string bad = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\Software]\n\"v\"=\"unterminated\n";
    ASSERT_TRUE(stdfs::create_directories(stdfs::path(store_).parent_path()));
    ASSERT_TRUE(testsupport::WriteFile(store_, bad));

    EXPECT_FALSE(Key().Open(Root::HKEY_LOCAL_MACHINE, QStringLiteral("Software")));
    std::vector<std::string> names = StoreFolderNames();
    // These are the set-aside file and the lock, which sort in that order. There is no new store
    // yet, because a failed open does not write one.
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].rfind("registry.reg.bad-", 0), 0u) << names[0];
    EXPECT_EQ(testsupport::ReadFile(stdfs::path(store_).parent_path() / names[0]), bad);

    Key key;
    ASSERT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    ASSERT_TRUE(key.SetNumber(QStringLiteral("n"), 5));
    Key reader;
    uint32_t n = 0;
    ASSERT_TRUE(reader.Open(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    EXPECT_TRUE(reader.QueryNumber(QStringLiteral("n"), n));
    EXPECT_EQ(n, 5u);

    // A second bad file in the same second gets a name of its own.
    ASSERT_TRUE(testsupport::WriteFile(store_, "junk"));
    EXPECT_FALSE(Key().Open(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    // The three are both set-aside files and the lock. Had the second bad file taken the name of
    // the first, only two would remain.
    EXPECT_EQ(StoreFolderNames().size(), 3u);
}

namespace {

std::string StoreText(int values, const char* prefix = "v") {
    std::string text = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Belvaresco Digital\\Belvaresco View]\n";
    for (int i = 0; i < values; ++i) text += "\"" + std::string(prefix) + std::to_string(i) + "\"=dword:00000001\n";
    return text;
}

// Rewrites a file in place, as an editor or a script may, without the store's lock.
void RewriteInPlace(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "r+");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(::ftruncate(::fileno(f), off_t(bytes.size())), 0);
    std::fclose(f);
}

}  // namespace

// Another program writing the file in place can be caught half-way: a text that does not parse, or one
// cut at a line's end that parses with fewer values. The first is read again after a short wait; the
// second, if it stays, is kept as a ".bad-" copy before this process replaces it.
TEST_F(RegistryTest, AStoreWrittenInPlaceIsReadAgainOrKeptBeforeItIsReplaced) {
    ASSERT_TRUE(stdfs::create_directories(stdfs::path(store_).parent_path()));
    const std::string full = StoreText(300);
    ASSERT_TRUE(testsupport::WriteFile(store_, full));
    Key key;
    ASSERT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    uint32_t n = 0;
    ASSERT_TRUE(key.QueryNumber(QStringLiteral("v299"), n));

    // Half-written, finished 100 ms later: the reader waits for the whole text.
    const std::string second = StoreText(300, "w");
    RewriteInPlace(store_, second.substr(0, second.size() / 2 + 3));
    std::thread finisher([&] {
        ::usleep(100000);
        RewriteInPlace(store_, second);
    });
    EXPECT_TRUE(key.QueryNumber(QStringLiteral("w299"), n));
    finisher.join();
    EXPECT_EQ(StoreFolderNames(), (std::vector<std::string>{"registry.reg", "registry.reg.lock"}));

    // Cut at a line's end and left so: read as it is, but kept before the next write replaces it.
    const std::string cut = StoreText(120, "w");
    RewriteInPlace(store_, cut);
    EXPECT_FALSE(key.QueryNumber(QStringLiteral("w299"), n));
    ASSERT_TRUE(key.SetNumber(QStringLiteral("mine"), 7));
    const std::vector<std::string> names = StoreFolderNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1].rfind("registry.reg.bad-", 0), 0u) << names[1];
    EXPECT_EQ(testsupport::ReadFile(stdfs::path(store_).parent_path() / names[1]), cut);
    EXPECT_TRUE(key.QueryNumber(QStringLiteral("mine"), n));
    EXPECT_TRUE(key.QueryNumber(QStringLiteral("w119"), n));

    // This process's own write is the reading it trusts now: the next write keeps nothing more.
    ASSERT_TRUE(key.SetNumber(QStringLiteral("mine"), 8));
    EXPECT_EQ(StoreFolderNames().size(), 3u);
}

TEST_F(RegistryTest, ASymlinkedStoreIsReplacedNotWrittenThrough) {
    const std::string outside = dir_.file("outside.reg");
    const std::string original = "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\.alb]\n@=\"ovalbum\"\n";
    ASSERT_TRUE(testsupport::WriteFile(outside, original));
    ASSERT_TRUE(stdfs::create_directories(stdfs::path(store_).parent_path()));
    stdfs::create_symlink(outside, store_);

    Key key;
    ASSERT_TRUE(key.Open(Root::HKEY_CLASSES_ROOT, QStringLiteral(".alb")));
    // Open has read through the link, but its key cannot write, so the key is opened again with
    // Create. The write then puts a regular file where the link was and leaves the link's target
    // unchanged.
    ASSERT_TRUE(key.Create(Root::HKEY_CLASSES_ROOT, QStringLiteral(".alb")));
    ASSERT_TRUE(key.SetString(QString(), QStringLiteral("changed")));
    EXPECT_EQ(testsupport::ReadFile(outside), original);
    EXPECT_FALSE(stdfs::is_symlink(store_));
}

TEST_F(RegistryTest, StoreInADirectoryThatIsAFileFailsQuietly) {
    ASSERT_TRUE(testsupport::WriteFile(dir_.file("config"), "not a folder"));
    Key key;
    EXPECT_FALSE(key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    EXPECT_FALSE(key.Open(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    EXPECT_TRUE(key.Open(Root::HKEY_LOCAL_MACHINE, QString()));  // the root always exists
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kValuesEach = 40;
    // The key is made before the fork, so the processes race over values and not over making the
    // key. Reading the store and replacing it must be one step as seen by the other process, or
    // one would write back a copy that lacks the other's latest value.
    ASSERT_TRUE(Key().Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // Each process writes its own names through keys of its own, as two program instances do.
            int failures = 0;
            for (int i = 0; i < kValuesEach; ++i) {
                Key key;
                if (!key.Create(Root::HKEY_LOCAL_MACHINE, kSettingsKey) ||
                    !key.SetNumber(QStringLiteral("p%1-%2").arg(c).arg(i), uint32_t(i)))
                    ++failures;
            }
            // Leaves at once, without the destructors and the gtest wind-up that belong to the
            // parent. A failed check in the child would not reach the parent's results, so the
            // exit status carries the outcome.
            _exit(failures == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Key key;
    ASSERT_TRUE(key.Open(Root::HKEY_LOCAL_MACHINE, kSettingsKey));
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < kValuesEach; ++i) {
            // Stored numbers run from 0 to 39, so 999 shows a query that left n alone.
            uint32_t n = 999;
            EXPECT_TRUE(key.QueryNumber(QStringLiteral("p%1-%2").arg(c).arg(i), n)) << c << " " << i;
            EXPECT_EQ(n, uint32_t(i));
        }
    }
}
