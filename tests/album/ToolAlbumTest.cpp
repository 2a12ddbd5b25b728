#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "AlbumTestSupport.h"
#include "ProgramIdentity.h"

using namespace albumtest;

namespace {

// The status stays -1 when the tool did not finish or crashed, which matches no status the tests
// expect.
struct ToolRun {
    int status = -1;
    QByteArray out, err;
};

class ToolAlbumTest : public DeviceRootTest {
protected:
    ToolRun Tool(const std::vector<std::string>& args, const std::string& card = std::string()) {
        QStringList list{QStringLiteral("--device-root"), QString::fromStdString(m_root.path())};
        if (!card.empty()) list << QStringLiteral("--storage-card") << QString::fromStdString(card);
        list << QStringLiteral("album");
        for (const std::string& a : args) list << QString::fromStdString(a);
        QProcess process;
        // Root reads any folder: a run that must meet a refused one gives up root first.
        if (m_withoutRoot && ::geteuid() == 0)
            process.setChildProcessModifier([] {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(125);
            });
        process.start(QStringLiteral(ORVANEL_TOOL), list);
        ToolRun run;
        if (!process.waitForFinished(60000)) return run;
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        return run;
    }
    bool m_withoutRoot = false;
};

// Joins folder and name in album order: \F and b.jpg give \F\b.jpg. Comparing the lists therefore
// checks the order as well.
QStringList PictureNames(const QJsonObject& album) {
    QStringList names;
    for (const QJsonValue& p : album[QStringLiteral("pictures")].toArray())
        names << p[QStringLiteral("folder")].toString() + QLatin1Char('\\') +
                     p[QStringLiteral("name")].toString();
    return names;
}

TEST_F(ToolAlbumTest, NewRunsTheOptionsInOrderAndShowPrintsTheSame) {
    for (const char* f : {"F/b.jpg", "F/a.gif", "F/c.JPEG", "F/x/d.bmp", "G/Z.tif"}) MakeFile(f);
    const ToolRun made = Tool({"new", Host("a.alb"), "--title", "Holiday \"2024\"", "--add-picture",
                               Host("G/Z.tif"), "--add-folder", Host("F"), "--recursive", "--description",
                               "two\nlines", "--add-folder", Host("F")});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QJsonObject album = QJsonDocument::fromJson(made.out).object();
    EXPECT_EQ(album[QStringLiteral("version")].toString(), QStringLiteral(ORVANEL_VERSION));
    EXPECT_EQ(album[QStringLiteral("title")].toString(), QStringLiteral("Holiday \"2024\""));
    EXPECT_EQ(album[QStringLiteral("description")].toString(), QStringLiteral("two\nlines"));
    // Z.tif comes first because its option does. The first F brings four files, d.bmp from the
    // subfolder among them; the second brings three, as --recursive belongs to the --add-folder
    // before it. Files already in the album are added again, which makes 1 + 4 + 3 = 8.
    EXPECT_EQ(PictureNames(album), (QStringList{"\\G\\Z.tif", "\\F\\b.jpg", "\\F\\c.JPEG", "\\F\\a.gif",
                                                "\\F\\x\\d.bmp", "\\F\\b.jpg", "\\F\\c.JPEG", "\\F\\a.gif"}));
    const QJsonObject first = album[QStringLiteral("pictures")].toArray()[0].toObject();
    EXPECT_EQ(first[QStringLiteral("type")].toString(), QStringLiteral("tif"));
    // The class for a type depends on the build, so the expected name is asked from Image instead
    // of being written out.
    EXPECT_EQ(first[QStringLiteral("class")].toString(),
              QString::fromLatin1(Image::CreateImageForType(QStringLiteral("tif"))->ClassName()));
    EXPECT_TRUE(first[QStringLiteral("exists")].toBool());

    const ToolRun shown = Tool({"show", Host("a.alb")});
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out, made.out);

    // Z.tif lands last although a comparison by character code would put the capital Z before a,
    // so the sort by name ignores case.
    const ToolRun sorted = Tool({"new", Host("b.alb"), "--add-folder", Host("F"), "--recursive",
                                 "--add-picture", Host("G/Z.tif"), "--sort", "name"});
    ASSERT_EQ(sorted.status, 0) << sorted.err.toStdString();
    EXPECT_EQ(PictureNames(QJsonDocument::fromJson(sorted.out).object()),
              (QStringList{"\\F\\a.gif", "\\F\\b.jpg", "\\F\\c.JPEG", "\\F\\x\\d.bmp", "\\G\\Z.tif"}));

    // The card is a folder of its own outside the device root. Its picture appears below \Storage
    // Card, and the new album can be written there too.
    testsupport::TempDir card;
    std::filesystem::create_directories(card.file("DCIM"));
    testsupport::WriteFile(card.file("DCIM/card.jpg"), "");
    const ToolRun cards = Tool({"new", card.file("c.alb"), "--add-cards"}, card.path());
    ASSERT_EQ(cards.status, 0) << cards.err.toStdString();
    EXPECT_EQ(PictureNames(QJsonDocument::fromJson(cards.out).object()),
              (QStringList{"\\Storage Card\\DCIM\\card.jpg"}));
    EXPECT_TRUE(std::filesystem::exists(card.file("c.alb")));

    // The tool's file must also open in this process and survive being saved and opened again.
    COvViewDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(Device("a.alb")));
    ExpectRoundTrip(opened, "tool-new");
}

// A big album's listing is made in parts while its file is written: it must read as one document,
// the same as `show` prints it from the saved file, with every picture's existence checked.
TEST_F(ToolAlbumTest, ABigListingMadeInPartsPrintsAsShowDoes) {
    constexpr int kFolders = 5, kEach = 5000;
    for (int f = 0; f < kFolders; ++f) {
        std::filesystem::create_directories(Host("Big/F" + std::to_string(f)));
        for (int i = 0; i < kEach; ++i)
            testsupport::WriteFile(Host("Big/F" + std::to_string(f) + "/p" + std::to_string(i) + ".jpg"), "");
    }
    const ToolRun made = Tool({"new", Host("big.alb"), "--add-folder", Host("Big"), "--recursive"});
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    QJsonParseError error;
    const QJsonObject album = QJsonDocument::fromJson(made.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray pictures = album[QStringLiteral("pictures")].toArray();
    ASSERT_EQ(pictures.size(), kFolders * kEach);
    for (const QJsonValue& p : pictures) ASSERT_TRUE(p[QStringLiteral("exists")].toBool());
    const ToolRun shown = Tool({"show", Host("big.alb")});
    ASSERT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out, made.out);
}

TEST_F(ToolAlbumTest, HelpOfTheAlbumCommandsIsUsageOnStandardOutput) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"show", "--help"}, {"new", "--help"}, {"new", "-h"}}) {
        SCOPED_TRACE(args.back() + " after " + args.front());
        const ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(run.out.startsWith("usage: orvanel-tool album show ALBUM\n")) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains("--add-folder DIR [--recursive]"));
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
    EXPECT_FALSE(std::filesystem::exists(Host("--help")));
}

TEST_F(ToolAlbumTest, BadInputFailsAndWritesNothing) {
    MakeFile("pic.jpg");
    MakeFile("broken.alb", std::string("\xFF\xFE\xFF\x05", 4));
    struct Case {
        std::vector<std::string> args;
        // Here 2 stands for bad arguments, unusable input files and a target outside the device
        // root; 1 is expected where the arguments are good but the album's folder does not exist.
        int status;
    } cases[] = {
        {{}, 2},
        {{"rename"}, 2},
        {{"show"}, 2},
        {{"show", Host("missing.alb")}, 2},
        {{"show", Host("broken.alb")}, 2},
        {{"show", Host("pic.jpg")}, 2},
        {{"new"}, 2},
        {{"new", Host("out.alb"), "--add-folder", Host("missing")}, 2},
        {{"new", Host("out.alb"), "--add-folder", Host("pic.jpg")}, 2},
        {{"new", Host("out.alb"), "--add-picture", Host("missing.jpg")}, 2},
        {{"new", Host("out.alb"), "--add-picture", m_root.path()}, 2},
        {{"new", Host("out.alb"), "--recursive"}, 2},
        {{"new", Host("out.alb"), "--title"}, 2},
        {{"new", Host("out.alb"), "--sort", "colour"}, 2},
        {{"new", Host("out.alb"), "--frobnicate"}, 2},
        {{"new", "/elsewhere/out.alb", "--title", "x"}, 2},
        {{"new", Host("no folder/out.alb"), "--title", "x"}, 1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        // Messages name the files as given, never in the albums' device form.
        EXPECT_FALSE(run.err.contains('\\')) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains("..")) << run.err.toStdString();
        // Checked after each case, so a file left by one is reported under that case's arguments.
        EXPECT_FALSE(std::filesystem::exists(Host("out.alb")));
    }
    // The two entries are pic.jpg and broken.alb. The walk goes through subfolders, so leftovers
    // under other names, such as a temporary file or a newly made folder, would be counted too.
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(m_root.path()), {}), 2);
}

// A folder that cannot be read is said on standard error; one named on the command line fails the
// command, after the album of what could be read is written.
TEST_F(ToolAlbumTest, UnreadableFoldersAreWarnedOfAndANamedOneFails) {
    MakeFile("F/a.jpg");
    MakeFile("F/locked/b.jpg");
    MakeFile("G/c.jpg");
    MakeFolder("out");
    ::chmod(m_root.path().c_str(), 0755);
    ::chmod(Host("out").c_str(), 0777);
    ::chmod(Host("F/locked").c_str(), 0);
    ::chmod(Host("G").c_str(), 0);
    m_withoutRoot = true;
    // Given up root, the tool must still be reachable (a build below a private home is not).
    if (::geteuid() == 0 && Tool({}).status != 2) GTEST_SKIP() << "the tool cannot run as an unprivileged user here";
    const ToolRun sub = Tool({"new", Host("out/sub.alb"), "--add-folder", Host("F"), "--recursive"});
    EXPECT_EQ(sub.status, 0) << sub.err.toStdString();
    EXPECT_TRUE(sub.err.contains(("cannot read the folder " + Host("F/locked") + ": permission denied").c_str()))
        << sub.err.toStdString();
    EXPECT_EQ(PictureNames(QJsonDocument::fromJson(sub.out).object()), QStringList{"\\F\\a.jpg"});
    for (const char* recursive : {"", "--recursive"}) {
        std::vector<std::string> args{"new", Host("out/named.alb"), "--add-folder", Host("G")};
        if (*recursive) args.push_back(recursive);
        const ToolRun named = Tool(args);
        EXPECT_EQ(named.status, 1) << recursive;
        EXPECT_TRUE(named.err.contains(("cannot read the folder " + Host("G") + ": permission denied").c_str()))
            << named.err.toStdString();
    }
    ::chmod(Host("F/locked").c_str(), 0755);
    ::chmod(Host("G").c_str(), 0755);
}

}  // namespace
