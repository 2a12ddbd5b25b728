#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/shell/DesktopIntegration.h"
#include "support/TestSupport.h"

using namespace platform::shell;
namespace stdfs = std::filesystem;

TEST(DesktopIntegration, ExecLineQuotesTheProgramAndPassesOneFile) {
    const struct {
        const char* path;
        const char* exec;  // as written in the file, desktop-entry escapes included
    } cases[] = {
        {"/usr/bin/orvanel", R"("/usr/bin/orvanel" %f)"},
        {"/opt/My Apps/orvanel", R"("/opt/My Apps/orvanel" %f)"},
        {"/opt/100%/orvanel", R"("/opt/100%%/orvanel" %f)"},
        {"/opt/a\"b/orvanel", R"("/opt/a\\"b/orvanel" %f)"},
        {"/opt/$HOME/`x`/orvanel", R"("/opt/\\$HOME/\\`x\\`/orvanel" %f)"},
        {"/opt/back\\slash/orvanel", R"("/opt/back\\\\slash/orvanel" %f)"},
        {"/opt/caf\xc3\xa9/orvanel", "\"/opt/caf\xc3\xa9/orvanel\" %f"},
        // Nothing a desktop entry can hold safely: no entry at all.
        {"/opt/line\nbreak/orvanel", ""},
        {"/opt/not\xe9utf8/orvanel", ""},
        {"relative/orvanel", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExecLine(c.path).toStdString(), c.exec);
        // Read back, the line names the same program.
        if (*c.exec) EXPECT_EQ(ExecProgram(QString::fromUtf8(c.exec)), c.path);
    }
    // Lines others write: a bare first word, a quote that never ends, a program found through PATH.
    EXPECT_EQ(ExecProgram(QStringLiteral("/opt/x/orvanel %F")), "/opt/x/orvanel");
    EXPECT_EQ(ExecProgram(QStringLiteral(R"("/opt/x/orvanel %f)")), "");
    EXPECT_EQ(ExecProgram(QStringLiteral("orvanel %F")), "");
}

TEST(DesktopIntegration, DefaultsMergeWithoutLosingOtherEntries) {
    const QStringList types = {QStringLiteral("image/jpeg"), QStringLiteral("image/gif")};
    const struct {
        const char* name;
        QByteArray before;
        // Only the [Default Applications] group changes, even where other groups list the same
        // types. The program goes to the front of a type's list and the others keep their order;
        // if it was already further back it moves and is not repeated. A missing type is added at
        // the end of the group, ahead of the blank line, and a missing group at the end of the
        // file.
        QByteArray after;
    } cases[] = {
        {"no file", "", "[Default Applications]\nimage/jpeg=orvanel.desktop;\nimage/gif=orvanel.desktop;\n"},
        {"other groups and programs",
         "# mine\n[Added Associations]\nimage/jpeg=other.desktop;\n\n[Default Applications]\n"
         "image/jpeg=other.desktop;third.desktop\ntext/plain=editor.desktop;\n\n[Removed Associations]\n"
         "image/gif=old.desktop;\n",
         "# mine\n[Added Associations]\nimage/jpeg=other.desktop;\n\n[Default Applications]\n"
         "image/jpeg=orvanel.desktop;other.desktop;third.desktop;\ntext/plain=editor.desktop;\n"
         "image/gif=orvanel.desktop;\n\n[Removed Associations]\nimage/gif=old.desktop;\n"},
        {"already first",
         "[Default Applications]\nimage/gif=orvanel.desktop;\nimage/jpeg=orvanel.desktop;x.desktop;\n",
         "[Default Applications]\nimage/gif=orvanel.desktop;\nimage/jpeg=orvanel.desktop;x.desktop;\n"},
        {"not first", "[Default Applications]\nimage/jpeg = x.desktop;orvanel.desktop;\n",
         "[Default Applications]\nimage/jpeg=orvanel.desktop;x.desktop;\nimage/gif=orvanel.desktop;\n"},
        {"no default group, no final line break", "[Added Associations]\nimage/png=x.desktop;",
         "[Added Associations]\nimage/png=x.desktop;\n\n[Default Applications]\nimage/jpeg=orvanel.desktop;\n"
         "image/gif=orvanel.desktop;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray merged;
        ASSERT_TRUE(MergeDefaults(c.before, QStringLiteral("orvanel.desktop"), types, merged));
        EXPECT_EQ(merged.toStdString(), c.after.toStdString());
    }
    QByteArray merged;
    // The byte E9 followed by a dot is not valid UTF-8, so the merge reports failure for the whole
    // text.
    EXPECT_FALSE(MergeDefaults("[Default Applications]\nimage/jpeg=caf\xe9.desktop\n",
                               QStringLiteral("orvanel.desktop"), types, merged));
}

namespace {

// Redirects the user's data and configuration folders for the length of one test. SetUp() only
// forms the two paths and creates neither folder, so a test that needs one beforehand must make
// it, and installing has to cope with its absence.
class DesktopFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = dir_.file("data");
        config_ = dir_.file("config");
        setenv("XDG_DATA_HOME", data_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
    }
    // A complete, valid description. Tests spoil one field of a copy, so a refusal can be traced
    // to that field.
    static DesktopApp App() {
        DesktopApp app;
        app.id = QStringLiteral("orvanel");
        app.name = QStringLiteral("Orvanel");
        app.executable = "/usr/bin/orvanel";
        app.mimeTypes = {QStringLiteral("image/jpeg")};
        app.iconSvg = "<svg/>";
        return app;
    }

    testsupport::TempDir dir_;
    std::string data_, config_;
};

}  // namespace

TEST_F(DesktopFilesTest, SymlinksOutOfTheUsersFoldersAreNotFollowed) {
    const std::string outside = dir_.file("outside");
    stdfs::create_directories(outside);
    stdfs::create_directories(data_);
    stdfs::create_directories(config_);
    // The links replace the folders that the installers write into, while the one for
    // mimeapps.list replaces the file itself. Both kinds must be noticed.
    stdfs::create_directory_symlink(outside, data_ + "/applications");
    stdfs::create_directory_symlink(outside, data_ + "/mime");
    ASSERT_TRUE(testsupport::WriteFile(outside + "/mimeapps.list", "[Default Applications]\n"));
    stdfs::create_symlink(outside + "/mimeapps.list", config_ + "/mimeapps.list");

    EXPECT_EQ(InstallDesktopEntry(App()), WriteResult::Failed);
    EXPECT_EQ(InstallMimePackage(QStringLiteral("orvanel"), {{QStringLiteral("application/x-ovalbum"),
                                                              QStringLiteral("Picture Album"),
                                                              {QStringLiteral("*.alb")},
                                                              {}}}),
              WriteResult::Failed);
    EXPECT_EQ(SetDefaultApplication(QStringLiteral("orvanel"), {QStringLiteral("image/jpeg")}),
              WriteResult::Failed);
    std::vector<std::string> names;
    // Listing the outside folder catches temporary files too, which a check for the expected names
    // would miss.
    for (const auto& e : stdfs::directory_iterator(outside)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"mimeapps.list"});
    EXPECT_EQ(testsupport::ReadFile(outside + "/mimeapps.list"), "[Default Applications]\n");
}

TEST_F(DesktopFilesTest, ALinkInsideTheFolderIsFollowedAndRepeatingWritesNothing) {
    stdfs::create_directories(config_ + "/dotfiles");
    ASSERT_TRUE(testsupport::WriteFile(config_ + "/dotfiles/mimeapps.list", "[Added Associations]\n"));
    stdfs::create_symlink(config_ + "/dotfiles/mimeapps.list", config_ + "/mimeapps.list");
    // Here the link's target lies within the configuration folder, so it is accepted. The target
    // receives the new text and the link remains a link.
    EXPECT_EQ(SetDefaultApplication(QStringLiteral("orvanel"), {QStringLiteral("image/jpeg")}),
              WriteResult::Written);
    EXPECT_TRUE(stdfs::is_symlink(config_ + "/mimeapps.list"));
    EXPECT_EQ(testsupport::ReadFile(config_ + "/dotfiles/mimeapps.list"),
              "[Added Associations]\n\n[Default Applications]\nimage/jpeg=orvanel.desktop;\n");
    // The program already comes first for this type, so merging yields the same text and the file
    // is not written again.
    EXPECT_EQ(SetDefaultApplication(QStringLiteral("orvanel"), {QStringLiteral("image/jpeg")}),
              WriteResult::Unchanged);

    EXPECT_EQ(InstallDesktopEntry(App()), WriteResult::Written);
    EXPECT_EQ(InstallDesktopEntry(App()), WriteResult::Unchanged);
    EXPECT_EQ(testsupport::ReadFile(data_ + "/icons/hicolor/scalable/apps/orvanel.svg"), "<svg/>");
}

TEST_F(DesktopFilesTest, RefusesNamesThatWouldLeaveItsFolders) {
    DesktopApp app = App();
    // Joined to the applications folder under data, this name would end up beside data as
    // escape.desktop, the place checked at the end of the test.
    app.id = QStringLiteral("../../escape");
    EXPECT_EQ(InstallDesktopEntry(app), WriteResult::Failed);
    app = App();
    // The id is valid again here, so the refusal must come from the MIME type, which has more than
    // one slash and climbs upwards.
    app.mimeTypes = {QStringLiteral("image/../../x")};
    EXPECT_EQ(InstallDesktopEntry(app), WriteResult::Failed);
    EXPECT_EQ(InstallMimePackage(QStringLiteral("x"), {{QStringLiteral("a/../b"), {}, {}, "<svg/>"}}),
              WriteResult::Failed);
    EXPECT_FALSE(stdfs::exists(dir_.file("escape.desktop")));
}
