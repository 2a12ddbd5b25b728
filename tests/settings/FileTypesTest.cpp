#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QStandardPaths>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "platform/registry/Registry.h"
#include "platform/shell/DesktopIntegration.h"
#include "res/Strings.h"
#include "settings/FileTypes.h"
#include "settings/Settings.h"
#include "settings/SettingsEnvironment.h"

using platform::registry::Key;
using platform::registry::Root;
using platform::ui::Answer;
namespace stdfs = std::filesystem;

namespace {

const QString kInstall = QStringLiteral("\\Program Files\\Orvanel");
const QString kCommand = QStringLiteral("\"\\Program Files\\Orvanel\\Orvanel.exe\" \"%1\"");
const QString kAlbumIcon = QStringLiteral("\\Program Files\\Orvanel\\Orvanel.exe,-172");
const QString kPictureIcon = QStringLiteral("\\Program Files\\Orvanel\\Orvanel.exe,-173");
const QString kQuestion =
    QStringLiteral("You started Orvanel for the first time.\nAssociate picture files with Orvanel?");

// Six extensions, then the four type names that they point to. A cancelled question must leave
// none of these keys behind.
const char* const kPictureKeys[] = {".jpg", ".jpeg",     ".tiff",    ".tif",      ".gif",
                                    ".bmp", "jpegimage", "gifimage", "tiffimage", "bmpimage"};

// The default value of a key below HKEY_CLASSES_ROOT, or "<none>".
std::string DefaultOf(const char* path) {
    Key key;
    QString value;
    if (!key.Open(Root::HKEY_CLASSES_ROOT, QString::fromLatin1(path)) || !key.QueryString(QString(), value))
        return "<none>";
    return value.toStdString();
}

class FileTypesTest : public settingstest::SettingsTestBase {
protected:
    // Most tests look at what a build folder's start writes once asked to.
    FileTypesTest() { filetypes::RegisterFromBuildTree(true); }
    void TearDown() override {
        filetypes::RegisterFromBuildTree(false);
        if (hadDirs_)
            qputenv("XDG_DATA_DIRS", savedDirs_);
        else
            qunsetenv("XDG_DATA_DIRS");
        SettingsTestBase::TearDown();
    }
    // The package's layout, which XDG_DATA_DIRS names until the test ends: share/applications/<id>.desktop
    // beside bin/ holding this very program. Returns the prefix.
    std::string InstallSelf() {
        const std::string prefix = ConfigFile("../installed");
        EXPECT_TRUE(stdfs::create_directories(prefix + "/bin"));
        EXPECT_TRUE(stdfs::create_directories(prefix + "/share/applications"));
        stdfs::create_symlink(self_, prefix + "/bin/" + stdfs::path(self_).filename().string());
        EXPECT_TRUE(testsupport::WriteFile(prefix + "/share/applications/org.orvanel.Orvanel.desktop",
                                           "[Desktop Entry]\n"));
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(prefix + "/share"));
        EXPECT_TRUE(platform::shell::IsInstalledProgram(self_, filetypes::kDesktopId));
        return prefix;
    }
    void StoreInstallPath(const QString& path) {
        Key key;
        ASSERT_TRUE(key.Create(Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath));
        ASSERT_TRUE(key.SetString(QStringLiteral("InstallPath"), path));
    }
    // What start-up does on a first run, as far as these settings go.
    void FirstRun(Answer answer) {
        Settings s;
        ASSERT_TRUE(s.IsFirstRun());
        s.SetDefaults();
        s.LoadSettings();
        ui_.QueueAnswer(answer);
        s.AskToAssociatePictures(kQuestion);
    }
    using Stamp = std::tuple<ino_t, int64_t, off_t>;
    std::map<std::string, Stamp> Snapshot() const {
        std::map<std::string, Stamp> files;
        for (const auto& e : stdfs::recursive_directory_iterator(dir_.path())) {
            struct stat st;
            if (::lstat(e.path().c_str(), &st) != 0) continue;
            files[e.path().string()] =
                Stamp(st.st_ino, int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, st.st_size);
        }
        return files;
    }

    const std::string self_ = platform::shell::RunningExecutable();
    const bool hadDirs_ = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    const QByteArray savedDirs_ = qgetenv("XDG_DATA_DIRS");
};

}  // namespace

TEST_F(FileTypesTest, AlbumTypeCommandAndIconComeFromTheInstallFolder) {
    StoreInstallPath(kInstall);
    Settings s;
    // No LoadSettings call comes before this: after registration, installPath holds the stored
    // folder.
    s.RegisterAlbumType();
    EXPECT_EQ(s.installPath, kInstall);
    EXPECT_EQ(DefaultOf(".alb"), "ovalbum");
    EXPECT_EQ(DefaultOf("ovalbum\\DefaultIcon"), kAlbumIcon.toStdString());
    // Spelled in another case than in the Open call below, and both must reach the same key: key
    // names ignore case.
    EXPECT_EQ(DefaultOf("OVALBUM\\shell\\open\\command"), kCommand.toStdString());
    EXPECT_EQ(filetypes::PictureIconText(kInstall), kPictureIcon);
    // Stored with the terminating zero.
    Key key;
    ASSERT_TRUE(key.Open(Root::HKEY_CLASSES_ROOT, QStringLiteral("ovalbum\\Shell\\Open\\Command")));
    uint32_t size = 0;
    ASSERT_TRUE(key.QueryValue(QString(), nullptr, nullptr, &size));
    // The size is in bytes of UTF-16 text. The command has 41 characters, the zero makes 42, and
    // two bytes each give 84.
    EXPECT_EQ(size, uint32_t(kCommand.size() + 1) * 2);
}

TEST_F(FileTypesTest, WithoutAnInstallFolderTheTextsStartWithABackslash) {
    // The program's folder lies outside this device root, so the store cannot supply the folder.
    const platform::fs::DeviceConfig saved = platform::fs::CurrentConfig();
    platform::fs::DeviceConfig config = saved;
    config.deviceRoot = dir_.file("device");
    platform::fs::Configure(config);
    Settings s;
    s.RegisterAlbumType();
    // The configuration belongs to the whole process, so the old one returns as soon as the
    // registration is done.
    platform::fs::Configure(saved);
    EXPECT_TRUE(s.installPath.isEmpty());
    EXPECT_EQ(DefaultOf("ovalbum\\DefaultIcon"), "\\Orvanel.exe,-172");
    EXPECT_EQ(DefaultOf("ovalbum\\Shell\\Open\\Command"), "\"\\Orvanel.exe\" \"%1\"");
}

TEST_F(FileTypesTest, CancelLeavesOnlyTheAlbumEntries) {
    FirstRun(Answer::Cancel);
    // Must stop the test on a mismatch, because the lines below read element 0.
    ASSERT_EQ(ui_.callsOf(platform::ui::ScriptedUi::Kind::MessageBox).size(), 1u);
    EXPECT_EQ(ui_.callsOf(platform::ui::ScriptedUi::Kind::MessageBox)[0].text, kQuestion);
    EXPECT_EQ(ui_.callsOf(platform::ui::ScriptedUi::Kind::MessageBox)[0].buttons,
              platform::ui::Buttons::OkCancel);
    EXPECT_EQ(ui_.callsOf(platform::ui::ScriptedUi::Kind::MessageBox)[0].icon, platform::ui::Icon::Question);
    EXPECT_EQ(DefaultOf(".alb"), "ovalbum");
    EXPECT_NE(DefaultOf("ovalbum\\DefaultIcon"), "<none>");
    EXPECT_NE(DefaultOf("ovalbum\\Shell\\Open\\Command"), "<none>");
    for (const char* key : kPictureKeys) EXPECT_FALSE(Key().Open(Root::HKEY_CLASSES_ROOT, key)) << key;
    const std::string mimeapps = testsupport::ReadFile(ConfigFile("mimeapps.list"));
    // The desktop side follows the same answer: the album type gets its default even after Cancel,
    // and no image type is mentioned.
    EXPECT_NE(mimeapps.find("application/x-ovalbum=org.orvanel.Orvanel.desktop;"), std::string::npos);
    EXPECT_EQ(mimeapps.find("image/"), std::string::npos);
    // A new object reads the state again and no longer finds a first run, although the answer was
    // Cancel.
    EXPECT_FALSE(Settings().IsFirstRun());
}

TEST_F(FileTypesTest, OkWritesTheFourteenPictureEntriesOverOthers) {
    StoreInstallPath(kInstall);
    {
        // Another program already owns the extension, under a key spelled in capitals. The run
        // must replace that value, and reading ".jpg" below must find the same key. The inner
        // block closes the key before the run starts.
        Key jpg;
        ASSERT_TRUE(jpg.Create(Root::HKEY_CLASSES_ROOT, QStringLiteral(".JPG")));
        ASSERT_TRUE(jpg.SetString(QString(), QStringLiteral("otherviewer.jpg")));
    }
    FirstRun(Answer::Ok);
    const struct {
        const char* key;
        QString value;
    } expected[] = {
        {".jpg", "jpegimage"},
        {".jpeg", "jpegimage"},
        {".tiff", "tiffimage"},
        {".tif", "tiffimage"},
        {".gif", "gifimage"},
        {".bmp", "bmpimage"},
        {"jpegimage\\shell\\open\\command", kCommand},
        {"jpegimage\\DefaultIcon", kPictureIcon},
        {"gifimage\\shell\\open\\command", kCommand},
        {"gifimage\\DefaultIcon", kPictureIcon},
        {"tiffimage\\shell\\open\\command", kCommand},
        {"tiffimage\\DefaultIcon", kPictureIcon},
        {"bmpimage\\shell\\open\\command", kCommand},
        {"bmpimage\\DefaultIcon", kPictureIcon},
    };
    for (const auto& e : expected) EXPECT_EQ(DefaultOf(e.key), e.value.toStdString()) << e.key;
    // The keys were made in the order given; the store keeps that order.
    const std::string file = testsupport::ReadFile(store_);
    // Each name must lie further on in the file than the one before. ".jpg" is not in the list
    // because the test made that key itself before the run. The closing bracket ends the key name,
    // so ".tif]" cannot match inside ".tiff]".
    size_t at = 0;
    for (const char* key :
         {".jpeg]", ".tiff]", ".tif]", ".gif]", ".bmp]", "\\jpegimage]", "jpegimage\\shell]",
          "jpegimage\\DefaultIcon]", "\\gifimage]", "\\tiffimage]", "\\bmpimage]"}) {
        const size_t found = file.find(key);
        EXPECT_GT(found, at) << key;
        at = found;
    }
}

TEST_F(FileTypesTest, TheQuestionIsString65206) {
    Settings s;
    s.AskToAssociatePictures();
    ASSERT_EQ(ui_.callsOf(platform::ui::ScriptedUi::Kind::MessageBox).size(), 1u);
    const QString text = res::LoadString(65206);
    EXPECT_EQ(ui_.callsOf(platform::ui::ScriptedUi::Kind::MessageBox)[0].text, text);
    // The comparison above holds for any current language, but the literal is English and fits
    // only then.
    if (!text.isEmpty() && res::CurrentLanguage() == res::Language::English) {
        EXPECT_EQ(text, kQuestion);
    }
}

TEST_F(FileTypesTest, TheDesktopLearnsTheSameAssociations) {
    ASSERT_TRUE(stdfs::create_directories(ConfigFile("")));
    ASSERT_TRUE(
        testsupport::WriteFile(ConfigFile("mimeapps.list"),
                               "[Default Applications]\nimage/png=other.desktop;\n"
                               "image/jpeg=other.desktop;\n\n[Added Associations]\nimage/gif=x.desktop;\n"));
    FirstRun(Answer::Ok);

    // The test runs from the build folder, so it writes the desktop files an installed program brings.
    const std::string entry = testsupport::ReadFile(DataFile("applications/org.orvanel.Orvanel.desktop"));
    EXPECT_NE(
        entry.find("\nExec=" + platform::shell::ExecLine(platform::shell::RunningExecutable()).toStdString() +
                   "\n"),
        std::string::npos)
        << entry;
    EXPECT_NE(
        entry.find("\nMimeType=application/x-ovalbum;image/jpeg;image/tiff;image/gif;image/bmp;image/png;"
                   "image/webp;image/heic;image/heif;image/avif;image/jxl;image/x-adobe-dng;image/x-canon-cr2;"
                   "image/x-canon-cr3;image/x-nikon-nef;image/x-sony-arw;image/x-fuji-raf;image/x-panasonic-rw2;"
                   "image/x-olympus-orf;image/x-pentax-pef;\n"),
        std::string::npos);
    EXPECT_NE(entry.find("\nIcon=org.orvanel.Orvanel\n"), std::string::npos);
    EXPECT_NE(entry.find("build folder"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nComment[fr]="), std::string::npos) << entry;
    const std::string package = testsupport::ReadFile(DataFile("mime/packages/org.orvanel.Orvanel.xml"));
    EXPECT_NE(package.find("<mime-type type=\"application/x-ovalbum\">"), std::string::npos) << package;
    EXPECT_NE(package.find("<glob pattern=\"*.alb\"/>"), std::string::npos);
    EXPECT_TRUE(stdfs::exists(DataFile("icons/hicolor/scalable/apps/org.orvanel.Orvanel.svg")));
    EXPECT_TRUE(stdfs::exists(DataFile("icons/hicolor/scalable/mimetypes/application-x-ovalbum.svg")));
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(stdfs::exists(DataFile("mime/application/x-ovalbum.xml")));
    }

    EXPECT_EQ(
        testsupport::ReadFile(ConfigFile("mimeapps.list")),
        "[Default "
        "Applications]\nimage/png=other.desktop;\nimage/jpeg=org.orvanel.Orvanel.desktop;other.desktop;\n"
        "application/x-ovalbum=org.orvanel.Orvanel.desktop;\nimage/tiff=org.orvanel.Orvanel.desktop;\n"
        "image/gif=org.orvanel.Orvanel.desktop;\nimage/bmp=org.orvanel.Orvanel.desktop;\n\n"
        "[Added Associations]\nimage/gif=x.desktop;\n");
}

// The desktop's question names more types than the device's four: a Yes makes every one of them ours.
TEST_F(FileTypesTest, TheDesktopsYesTakesEveryTypeItsQuestionNames) {
    InstallSelf();
    platform::Presentation::Select(platform::PresentationKind::Desktop);
    Settings s;
    ASSERT_TRUE(s.IsFirstRun());
    s.SetDefaults();
    s.LoadSettings();
    ui_.QueueAnswer(Answer::Yes);
    s.AskToAssociatePictures();
    platform::Presentation::Select(platform::PresentationKind::Device);
    const std::string list = testsupport::ReadFile(ConfigFile("mimeapps.list"));
    for (const char* type : {"image/jpeg", "image/bmp", "image/png", "image/webp", "image/heic", "image/avif",
                             "image/jxl", "image/x-nikon-nef"})
        EXPECT_NE(list.find(std::string(type) + "=org.orvanel.Orvanel.desktop;"), std::string::npos) << type;
}

TEST_F(FileTypesTest, AnInstalledProgramOnlyRecordsTheDefaults) {
    const std::string prefix = InstallSelf();
    const std::string& self = self_;

    FirstRun(Answer::Ok);
    EXPECT_FALSE(stdfs::exists(DataFile("applications")));
    EXPECT_FALSE(stdfs::exists(DataFile("mime")));
    EXPECT_EQ(testsupport::ReadFile(ConfigFile("mimeapps.list")),
              "[Default Applications]\napplication/x-ovalbum=org.orvanel.Orvanel.desktop;\n"
              "image/jpeg=org.orvanel.Orvanel.desktop;\nimage/tiff=org.orvanel.Orvanel.desktop;\n"
              "image/gif=org.orvanel.Orvanel.desktop;\nimage/bmp=org.orvanel.Orvanel.desktop;\n");

    // A user's own install below ~/.local counts too.
    qunsetenv("XDG_DATA_DIRS");
    EXPECT_FALSE(platform::shell::IsInstalledProgram(self, filetypes::kDesktopId));
    const std::string local = DataFile("..");  // XDG_DATA_HOME's parent plays ~/.local
    ASSERT_TRUE(stdfs::create_directories(DataFile("applications")));
    ASSERT_TRUE(stdfs::create_directories(local + "/bin"));
    ASSERT_TRUE(
        testsupport::WriteFile(DataFile("applications/org.orvanel.Orvanel.desktop"), "[Desktop Entry]\n"));
    stdfs::create_symlink(self, local + "/bin/" + stdfs::path(self).filename().string());
    EXPECT_TRUE(platform::shell::IsInstalledProgram(self, filetypes::kDesktopId));
    stdfs::remove(local + "/bin/" + stdfs::path(self).filename().string());
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(prefix + "/share"));

    // Another program of the same name there is not this one.
    stdfs::remove(prefix + "/bin/" + stdfs::path(self).filename().string());
    ASSERT_TRUE(testsupport::WriteFile(prefix + "/bin/" + stdfs::path(self).filename().string(), "x"));
    EXPECT_FALSE(platform::shell::IsInstalledProgram(self, filetypes::kDesktopId));
}

TEST_F(FileTypesTest, ASecondRunWritesNothing) {
    FirstRun(Answer::Ok);
    // Removing the picture entries by hand does not make the next run a first run.
    ASSERT_TRUE(platform::registry::DeleteKey(Root::HKEY_CLASSES_ROOT, QStringLiteral("jpegimage")));
    ASSERT_TRUE(platform::registry::DeleteKey(Root::HKEY_CLASSES_ROOT, QStringLiteral(".jpg")));
    // Taken after the two deletions, so the keys must still be missing at the end for the
    // snapshots to be equal.
    const auto before = Snapshot();

    Settings s;
    ASSERT_FALSE(s.IsFirstRun());
    s.LoadSettings();
    // Saving unchanged settings must not even rewrite the store with the same contents, since the
    // snapshot would show the new time or inode.
    s.SaveSettings();
    // Repeating the desktop side changes nothing either.
    filetypes::MirrorAlbumType();
    filetypes::MirrorPictureTypes();
    // The count covers the whole test, so the one box is the question from FirstRun and none came
    // later.
    EXPECT_EQ(ui_.callsOf(platform::ui::ScriptedUi::Kind::MessageBox).size(), 1u);
    EXPECT_EQ(Snapshot(), before);
    // A picture association that the user removed stays removed; neither loading, saving nor the
    // desktop calls bring the key back.
    EXPECT_EQ(DefaultOf(".jpg"), "<none>");
}

TEST_F(FileTypesTest, ABuildFolderLeavesTheDesktopAloneUnlessAsked) {
    filetypes::RegisterFromBuildTree(false);
    FirstRun(Answer::Ok);
    // The program's own store has the associations; the user's desktop has nothing of it.
    EXPECT_EQ(DefaultOf(".jpg"), "jpegimage");
    EXPECT_FALSE(stdfs::exists(DataFile("")));
    EXPECT_FALSE(stdfs::exists(ConfigFile("mimeapps.list")));
}

TEST_F(FileTypesTest, AnInstalledProgramRemovesTheUsersEntryOfABuildFolder) {
    const std::string name = stdfs::path(self_).filename().string();
    const std::string entry = DataFile("applications/org.orvanel.Orvanel.desktop");
    const struct {
        std::string exec;
        bool replaced;
    } cases[] = {
        {"\"/gone/clone/build/run/src/app/" + name + "\" %f", true},  // the clone was deleted
        {"/home/ann/src/orvanel/build/" + name + " %F", true},
        {"\"/home/ann/bin/my-wrapper\" %f", false},  // the user's own, another program
        {name + " %F", false},                       // found through PATH: not a build folder's
    };
    const std::string prefix = InstallSelf();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        stdfs::create_directories(DataFile("applications"));
        stdfs::create_directories(DataFile("mime/packages"));
        ASSERT_TRUE(testsupport::WriteFile(entry, "[Desktop Entry]\nName=Orvanel\nExec=" + c.exec + "\n"));
        ASSERT_TRUE(
            testsupport::WriteFile(DataFile("mime/packages/org.orvanel.Orvanel.xml"), "<mime-info/>"));
        EXPECT_EQ(filetypes::ReplaceBuildTreeEntry(), c.replaced);
        EXPECT_EQ(stdfs::exists(entry), !c.replaced);
        EXPECT_EQ(stdfs::exists(DataFile("mime/packages/org.orvanel.Orvanel.xml")), !c.replaced);
    }
    // An entry that starts this installed program stays, and so does everything a build folder's
    // start finds: it is not the installed program.
    ASSERT_TRUE(testsupport::WriteFile(
        entry,
        "[Desktop Entry]\nExec=" + platform::shell::ExecLine(prefix + "/bin/" + name).toStdString() + "\n"));
    EXPECT_FALSE(filetypes::ReplaceBuildTreeEntry());
    qunsetenv("XDG_DATA_DIRS");
    ASSERT_TRUE(testsupport::WriteFile(entry, "[Desktop Entry]\nExec=\"/gone/" + name + "\" %f\n"));
    EXPECT_FALSE(filetypes::ReplaceBuildTreeEntry());
    EXPECT_TRUE(stdfs::exists(entry));
}
