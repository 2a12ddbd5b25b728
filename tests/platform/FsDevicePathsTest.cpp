/*
 * Checks how device paths, written with backslashes, translate to host paths and back, and how the
 * device root and the storage cards are chosen. The translation functions take no configuration
 * argument: they read one that the whole process shares, which the fixture points at an empty
 * temporary root before each fixture test and restores afterwards. Tests that need cards or
 * another root install a changed configuration first and translate second. Most cases are tables
 * of input and expected text, and a failing case is named by its trace. Tests that alter
 * environment variables or the working directory put them back at their end, because later tests
 * share them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "FsFixture.h"
#include "platform/fs/DevicePaths.h"

using namespace platform::fs;

using DevicePaths = DeviceRootTest;

// Doubled separators collapse and a trailing one is dropped, so "\Trip\" becomes the root path
// plus "/Trip". None of these files is created, so success says nothing about whether the file
// exists.
TEST_F(DevicePaths, MapsDevicePathsBelowTheRoot) {
    struct Case {
        const char* device;
        std::string host;
    } cases[] = {
        {"\\", root_.path()},
        {"", root_.path()},  // the root folder is the empty text
        {"\\My Documents\\a.jpg", Host("My Documents/a.jpg")},
        {"\\My Documents\\\\a.jpg", Host("My Documents/a.jpg")},  // "\" + "\name" from the root folder
        {"\\Trip\\", Host("Trip")},
        {"\\\xc3\xa9t\xc3\xa9.jpg", Host("\xc3\xa9t\xc3\xa9.jpg")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        std::string host;
        ASSERT_TRUE(ToHostPath(QString::fromUtf8(c.device), host));
        EXPECT_EQ(host, c.host);
    }
}

// A ".." is refused wherever it stands, even in "\a\..", which would only lead back to the root. A
// slash is refused because the host would read it as a separator, a zero character because it
// would end a C string early, and a lone surrogate because it has no UTF-8 form.
TEST_F(DevicePaths, RefusesPathsThatEscapeTheRootOrCannotExist) {
    const QString bad[] = {
        QStringLiteral("\\.."),
        QStringLiteral("\\..\\etc\\passwd"),
        QStringLiteral("\\a\\..\\..\\b"),
        QStringLiteral("\\a\\.."),
        QStringLiteral("\\My Documents\\.\\a.jpg"),
        QStringLiteral("\\."),
        QStringLiteral("\\Storage Card\\..\\x"),
        QStringLiteral("a.jpg"),       // not absolute
        QStringLiteral("Temp\\a.jp"),  // a command line without quotes loses its first character
        QStringLiteral("\\a/b"),
        QStringLiteral("\\a") + QChar(0) + QStringLiteral("b"),
        QStringLiteral("\\a") + QChar(0xD800),  // unpaired surrogate
    };
    for (const QString& path : bad) {
        SCOPED_TRACE(path.toStdString());
        // The starting value proves that a refused path leaves the caller's output string as it
        // was.
        std::string host = "untouched";
        EXPECT_FALSE(ToHostPath(path, host));
        EXPECT_EQ(host, "untouched");
    }
}

// Only the text of a path is held to the root. A link inside the root may lead elsewhere, and the
// host system follows it when the file is opened.
TEST_F(DevicePaths, HostSymlinkOutOfTheRootIsFollowedAsTheUserMadeIt) {
    ASSERT_TRUE(testsupport::WriteFile(outside_.file("p.jpg"), "pixels"));
    std::filesystem::create_directory_symlink(outside_.path(), Host("link"));
    std::string host;
    ASSERT_TRUE(ToHostPath(QStringLiteral("\\link\\p.jpg"), host));
    EXPECT_EQ(testsupport::ReadFile(host), "pixels");
    // The lexical host path maps back, the link's own target lies outside and does not.
    QString device;
    EXPECT_TRUE(ToDevicePath(Host("link/p.jpg"), device));
    EXPECT_EQ(device, QStringLiteral("\\link\\p.jpg"));
    // This folder is not a card here, since the fixture starts with none, so no device path names
    // the file. In HostToDevice the same folder is a card and its files do map.
    EXPECT_FALSE(ToDevicePath(outside_.file("p.jpg"), device));
}

// Unlike device paths, host paths may contain "." and "..", which are resolved by text. In
// "a/./c/../b.jpg" the "." drops out and "c/.." cancels, leaving "\a\b.jpg", although no folder
// "c" exists.
TEST_F(DevicePaths, HostToDevice) {
    // With the outside folder as the first card, a path below neither the root nor a card would
    // fail, but one below this folder now gets the card's name as its prefix.
    UseCards({QString::fromStdString(outside_.path())});
    struct Case {
        std::string host;
        const char* device;
    } cases[] = {
        {root_.path(), "\\"},
        {root_.path() + "/", "\\"},
        {Host("a/b.jpg"), "\\a\\b.jpg"},
        {Host("a/./c/../b.jpg"), "\\a\\b.jpg"},
        {outside_.path(), "\\Storage Card"},
        {outside_.file("DCIM/x.jpg"), "\\Storage Card\\DCIM\\x.jpg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        QString device;
        ASSERT_TRUE(ToDevicePath(c.host, device));
        EXPECT_EQ(device, QString::fromUtf8(c.device));
    }
}

// A backslash is an ordinary character in a host name but a separator on the device, so
// "back\slash.jpg" would come out as a file in a folder "back". Bytes that are not valid UTF-8
// would turn into replacement characters, and that text could not lead back to the same file.
TEST_F(DevicePaths, HostNamesTheDeviceCannotHoldAreRefused) {
    const std::string bad[] = {
        Host("back\\slash.jpg"),
        Host("dir\\x/a.jpg"),
        Host("latin1-\xe9.jpg"),  // not UTF-8
        Host("\xc0\xaf.jpg"),     // overlong encoding
        Host("a/../../x"),        // climbs out of the root
        "/",                      // above the root
        "",
    };
    for (const std::string& host : bad) {
        SCOPED_TRACE(host);
        // The same rule as in the other direction: a refusal does not touch the output.
        QString device = QStringLiteral("untouched");
        EXPECT_FALSE(ToDevicePath(host, device));
        EXPECT_EQ(device, QStringLiteral("untouched"));
    }
}

// A card's place in the list gives its name: the first has no number, the second is "Storage
// Card2". With two cards configured, a third card's name falls through to a folder below the root,
// and so do spellings such as "Storage Card02" that are no card's name.
TEST_F(DevicePaths, StorageCardsMapToTheirHostFolders) {
    testsupport::TempDir second;
    UseCards({QString::fromStdString(outside_.path()), QString::fromStdString(second.path())});
    EXPECT_EQ(StorageCardNames(), (QStringList{"Storage Card", "Storage Card2"}));
    struct Case {
        const char* device;
        std::string host;
    } cases[] = {
        {"\\Storage Card", outside_.path()},
        {"\\Storage Card\\DCIM\\a.jpg", outside_.file("DCIM/a.jpg")},
        {"\\storage card2\\b.jpg", second.file("b.jpg")},         // device names ignore case
        {"\\Storage Card3\\c.jpg", Host("Storage Card3/c.jpg")},  // no third card: an ordinary folder
        {"\\Storage Card02", Host("Storage Card02")},
        {"\\Storage Card1", Host("Storage Card1")},
        {"\\Storage Cards", Host("Storage Cards")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        std::string host;
        ASSERT_TRUE(ToHostPath(QString::fromUtf8(c.device), host));
        EXPECT_EQ(host, c.host);
    }
}

// Without a given list, the cards are the folders found below each base folder in the one named
// after the user. They come in the order of the bases and then by name, so SD_A is first although
// SD_B was created before it. Plain files and other users' folders do not count.
TEST_F(DevicePaths, DefaultCardsAreTheUsersRemovableMediaFolders) {
    const std::string media = Host("media"), runMedia = Host("run-media");
    std::filesystem::create_directories(media + "/ann/SD_B");
    std::filesystem::create_directories(media + "/ann/SD_A");
    std::filesystem::create_directories(runMedia + "/ann/USB");
    std::filesystem::create_directories(media + "/bob/OTHER");
    testsupport::WriteFile(media + "/ann/not-a-mount.txt", "x");
    DeviceConfig config = CurrentConfig();
    // The fixture marks the card list as given, which would make the empty list final. Clearing
    // the mark turns on the search of the base folders.
    config.storageCardsGiven = false;
    config.removableMediaBases = {QString::fromStdString(media), QString::fromStdString(runMedia)};
    Configure(config);
    // A null result means the variable was unset, which differs from set but empty. The restore
    // below depends on that difference.
    const QByteArray oldUser = qgetenv("USER");
    qputenv("USER", "ann");
    EXPECT_EQ(StorageCardHostPaths(), (QStringList{QString::fromStdString(media + "/ann/SD_A"),
                                                   QString::fromStdString(media + "/ann/SD_B"),
                                                   QString::fromStdString(runMedia + "/ann/USB")}));
    EXPECT_EQ(StorageCardNames(), (QStringList{"Storage Card", "Storage Card2", "Storage Card3"}));
    qputenv("USER", "nobody-here");
    // No new configuration was installed after the user name changed, so the search reads the
    // variable on each call and keeps no earlier result.
    EXPECT_TRUE(StorageCardHostPaths().isEmpty());
    if (oldUser.isNull())
        qunsetenv("USER");
    else
        qputenv("USER", oldUser);
}

// The card list is split at colons and empty pieces are dropped, so the doubled colon does not
// produce a card without a folder. Reading the environment only returns a configuration; it takes
// effect once passed to Configure.
TEST_F(DevicePaths, EnvironmentNamesRootAndCards) {
    const QByteArray oldRoot = qgetenv("ORVANEL_DEVICE_ROOT"), oldCards = qgetenv("ORVANEL_STORAGE_CARDS");
    qputenv("ORVANEL_DEVICE_ROOT", QByteArray::fromStdString(root_.path()));
    qputenv("ORVANEL_STORAGE_CARDS", QByteArray::fromStdString(outside_.path() + "::/mnt/card2"));
    const DeviceConfig config = ConfigFromEnvironment();
    EXPECT_EQ(config.deviceRoot, root_.path());
    EXPECT_TRUE(config.storageCardsGiven);
    EXPECT_EQ(config.storageCards, (QStringList{QString::fromStdString(outside_.path()), "/mnt/card2"}));
    qunsetenv("ORVANEL_DEVICE_ROOT");
    qunsetenv("ORVANEL_STORAGE_CARDS");
    // With both variables unset the root is the host's own "/", and the cards are marked as not
    // given, which leaves them to the search for removable media.
    const DeviceConfig plain = ConfigFromEnvironment();
    EXPECT_EQ(plain.deviceRoot, "/");
    EXPECT_FALSE(plain.storageCardsGiven);
    // Both variables are unset at this point, so only those that had a value need to be written
    // back.
    if (!oldRoot.isNull()) qputenv("ORVANEL_DEVICE_ROOT", oldRoot);
    if (!oldCards.isNull()) qputenv("ORVANEL_STORAGE_CARDS", oldCards);
}

// A relative root is resolved when it is configured, against the working directory of that moment.
// Kept as relative text, it would come to mean another folder as soon as the program changed
// directory.
TEST_F(DevicePaths, RelativeRootIsMadeAbsolute) {
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(outside_.path());
    std::filesystem::create_directory(outside_.file("dev"));
    DeviceConfig config;
    config.deviceRoot = "dev/";
    Configure(config);
    // Going back before the checks makes them fail if the root were resolved only on use. The
    // trailing slash of "dev/" must be gone too, or joined paths would hold two.
    std::filesystem::current_path(cwd);
    EXPECT_EQ(CurrentConfig().deviceRoot, outside_.file("dev"));
    std::string host;
    ASSERT_TRUE(ToHostPath(QStringLiteral("\\a.jpg"), host));
    EXPECT_EQ(host, outside_.file("dev/a.jpg"));
}

// The result is a whole command line, so the path is quoted and its spaces stay inside one
// argument. No argument gives empty text, while an argument without a device path gives an empty
// pair of quotes, so the two remain distinguishable.
TEST_F(DevicePaths, CommandLineArgumentBecomesAQuotedDevicePath) {
    Make("My Pictures/Trip/img5.jpg");
    const auto cwd = std::filesystem::current_path();
    // Relative arguments start from here: "Trip/img5.jpg" becomes the root path plus "/My
    // Pictures/Trip/img5.jpg", and then the device path without the root.
    std::filesystem::current_path(Host("My Pictures"));
    struct Case {
        QString argument;
        QString commandLine;
    } cases[] = {
        {"Trip/img5.jpg", "\"\\My Pictures\\Trip\\img5.jpg\""},
        {"./Trip/../Trip/img5.jpg", "\"\\My Pictures\\Trip\\img5.jpg\""},
        {QString::fromStdString(Host("My Pictures/Trip/img5.jpg")), "\"\\My Pictures\\Trip\\img5.jpg\""},
        {"album.alb", "\"\\My Pictures\\album.alb\""},             // need not exist: start-up decides
        {"", ""},                                                  // no argument at all
        {QString::fromStdString(outside_.file("a.jpg")), "\"\""},  // outside the device
        {"bad\\name.jpg", "\"\""},
        {QStringLiteral("lost") + QChar::ReplacementCharacter + QStringLiteral(".jpg"), "\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        EXPECT_EQ(CommandLineFromArgument(c.argument), c.commandLine);
    }
    std::filesystem::current_path(cwd);
}

// These helpers work on text alone and need no configured root. The root folder is the empty text,
// so splitting "\a.jpg" gives "" and "a.jpg", and joining those two gives "\a.jpg" again.
TEST(DevicePathHelpers, SplitAndJoin) {
    EXPECT_EQ(JoinPath("", "a.jpg"), "\\a.jpg");
    EXPECT_EQ(JoinPath("\\My Documents", "a.jpg"), "\\My Documents\\a.jpg");
    EXPECT_EQ(FolderOf("\\My Documents\\a.jpg"), "\\My Documents");
    EXPECT_EQ(FolderOf("\\a.jpg"), "");
    EXPECT_EQ(FolderOf("a.jpg"), "");
    EXPECT_EQ(NameOf("\\My Documents\\a.jpg"), "a.jpg");
    EXPECT_EQ(NameOf("\\My Documents\\"), "");
    // Text made only of separators counts as the root as well. Dots are not resolved, so "\..\" is
    // not the root.
    for (const char* root : {"", "\\", "\\\\"}) EXPECT_TRUE(IsRoot(root)) << root;
    for (const char* notRoot : {"\\a", "a", "\\..\\", "."}) EXPECT_FALSE(IsRoot(notRoot)) << notRoot;
}

// The index counts from zero while the names count from one, so "Storage Card10" gives 9. Numbers
// 0 and 1, leading zeros, signs and spaces give -1, which leaves each card a single spelling apart
// from case. An index does not promise that such a card is configured.
TEST(DevicePathHelpers, CardIndexFromName) {
    struct Case {
        const char* name;
        int index;
    } cases[] = {{"Storage Card", 0},    {"STORAGE CARD", 0},    {"Storage Card2", 1},
                 {"Storage Card10", 9},  {"Storage Card1", -1},  {"Storage Card0", -1},
                 {"Storage Card02", -1}, {"Storage Card+3", -1}, {"Storage Card 2", -1},
                 {"Storage Cards", -1},  {"Storage", -1},        {"My Storage Card", -1}};
    for (const auto& c : cases) EXPECT_EQ(StorageCardIndex(c.name), c.index) << c.name;
}

// Options are taken from the front of the list and removed from it. The first argument that is not
// an option ends this, so the later "--device-root" stays behind as an ordinary argument and its
// folder is not used.
TEST_F(DevicePaths, CommandLineOptionsNameRootAndCards) {
    testsupport::TempDir second;
    DeviceConfig config;
    // Cards named by options replace those already in the configuration and are not added to them;
    // otherwise this folder would be the first card and shift the others by one.
    config.storageCards = {"/from/environment"};
    config.storageCardsGiven = true;
    QStringList args = {"--device-root",  QString::fromStdString(root_.path()),
                        "--storage-card", QString::fromStdString(outside_.path()),
                        "--storage-card", QString::fromStdString(second.path()),
                        "pic.jpg",        "--device-root",
                        "/ignored"};
    QString error;
    ASSERT_TRUE(TakeDeviceOptions(args, config, error));
    EXPECT_EQ(args, (QStringList{"pic.jpg", "--device-root", "/ignored"}));
    EXPECT_EQ(config.deviceRoot, root_.path());
    EXPECT_EQ(config.storageCards,
              (QStringList{QString::fromStdString(outside_.path()), QString::fromStdString(second.path())}));
    Configure(config);
    std::string host;
    ASSERT_TRUE(ToHostPath("\\Storage Card2\\x.jpg", host));
    EXPECT_EQ(host, second.file("x.jpg"));
    EXPECT_EQ(CommandLineFromArgument(QString::fromStdString(Host("pic.jpg"))), "\"\\pic.jpg\"");

    // An option at the end of the list and one with empty text both lack a folder. Each list is
    // copied because the function edits the list it is given.
    for (QStringList bad : {QStringList{"--device-root"}, QStringList{"--storage-card", ""}}) {
        SCOPED_TRACE(bad.join(' ').toStdString());
        DeviceConfig untouched;
        EXPECT_FALSE(TakeDeviceOptions(bad, untouched, error));
        EXPECT_TRUE(error.contains("needs a folder"));
    }
}
