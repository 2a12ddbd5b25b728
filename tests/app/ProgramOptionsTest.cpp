#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "ProgramIdentity.h"
#include "app/startup/ProgramOptions.h"
#include "res/CommandIds.h"
#include "support/TestSupport.h"

namespace {

using app::ProgramOptions;
using app::ReadProgramOptions;

TEST(ProgramOptionsTest, ReadsTheProgramsOptionsInAnyOrder) {
    qputenv("ORVANEL_STORAGE_CARDS", "/env/card");
    // The variable supplies the storage cards until an option names one: "everything" ends with /a
    // and /b and without /env/card. Of several paths the first is kept, and after "--" even a word
    // with dashes counts as a path.
    struct Case {
        const char* name;
        QStringList args;
        std::string root;
        QStringList cards;
        QString path, script;
    } cases[] = {
        {"nothing", {}, "/", {"/env/card"}, "", ""},
        {"everything",
         {"--storage-card", "/a", "--device-root", "/r", "pic.jpg", "--storage-card", "/b", "--script", "-"},
         "/r",
         {"/a", "/b"},
         "pic.jpg",
         "-"},
        {"a path that looks like an option", {"--", "--odd.jpg"}, "/", {"/env/card"}, "--odd.jpg", ""},
        {"an album", {"--script=run.txt", "Trip.ALB"}, "/", {"/env/card"}, "Trip.ALB", "run.txt"},
        {"files from the desktop", {"b.jpg", "a.jpg", "c.jpg"}, "/", {"/env/card"}, "b.jpg", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramOptions options;
        ASSERT_EQ(ReadProgramOptions(QStringList{"orvanel"} + c.args, options), -1);
        EXPECT_EQ(options.device.deviceRoot, c.root);
        EXPECT_EQ(options.device.storageCards, c.cards);
        EXPECT_EQ(options.path, c.path);
        EXPECT_EQ(options.scriptName, c.script);
        EXPECT_EQ(options.scripted, !c.script.isEmpty());
    }
    // Left set, the variable would reach later tests in this process and also the child program,
    // which gets a copy of this environment.
    qunsetenv("ORVANEL_STORAGE_CARDS");
}

TEST(ProgramOptionsTest, BadUsageIsStatusTwo) {
    const QStringList cases[] = {
        {"--frobnicate"},      {"--device-root"},       {"--device-root", ""},        {"--storage-card", ""},
        {"--script"},          {"--script", ""},        {"--presentation", "tablet"}, {"--window", "1280"},
        {"--window", "0x800"}, {"--window", "1280x-1"}, {"--window", "99999x800"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ProgramOptions options;
        EXPECT_EQ(ReadProgramOptions(QStringList{"orvanel"} + args, options), 2);
    }
}

TEST(ProgramOptionsTest, PresentationAndWindow) {
    using platform::PresentationKind;
    struct Case {
        const char* name;
        QStringList args;
        const char* env;
        PresentationKind kind;
        QSize window;
    } cases[] = {
        {"interactive", {}, nullptr, PresentationKind::Desktop, QSize()},
        {"scripted", {"--script", "-"}, nullptr, PresentationKind::Device, QSize()},
        {"the variable", {"--script", "-"}, "desktop", PresentationKind::Desktop, QSize()},
        {"a wrong variable is passed over", {}, "watch", PresentationKind::Desktop, QSize()},
        {"the option wins", {"--presentation", "Device"}, "desktop", PresentationKind::Device, QSize()},
        {"a window",
         {"--window", "1280x800", "--script", "-"},
         nullptr,
         PresentationKind::Device,
         QSize(1280, 800)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.env)
            qputenv("ORVANEL_PRESENTATION", c.env);
        else
            qunsetenv("ORVANEL_PRESENTATION");
        ProgramOptions options;
        ASSERT_EQ(ReadProgramOptions(QStringList{"orvanel"} + c.args, options), -1);
        EXPECT_EQ(options.presentation, c.kind);
        EXPECT_EQ(options.window, c.window);
    }
    qunsetenv("ORVANEL_PRESENTATION");
}

struct ProgramRun {
    // Stays -1 when the program crashes or does not finish in time, a value that an exit status of
    // its own cannot have.
    int status = -1;
    QString out, err;
};

// The real program, with no screen and no runtime folder at all (a root shell, a package check): text
// answers must need neither. Its cache folder is `cache`.
ProgramRun Program(const QStringList& args, const QString& language = QStringLiteral("en"),
                   const std::string& cache = "/nonexistent") {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        env.remove(name);
    env.insert(QStringLiteral("ORVANEL_LANG"), language);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromStdString(cache));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORVANEL_BINARY), args);
    ProgramRun run;
    if (!process.waitForFinished(60000)) return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TEST(ProgramOptionsTest, VersionAndHelpWithoutAScreen) {
    // Without a runtime folder the program makes a private one in its cache and says nothing.
    testsupport::TempDir cache;
    const ProgramRun version = Program({"--version"}, QStringLiteral("en"), cache.path());
    EXPECT_EQ(version.status, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, QStringLiteral("orvanel " ORVANEL_VERSION "\n"));
    EXPECT_EQ(version.err, QString());
    struct stat st;
    ASSERT_EQ(::lstat(cache.file("orvanel-run").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder there that others may enter is made private first.
    ASSERT_EQ(::chmod(cache.file("orvanel-run").c_str(), 0755), 0);
    EXPECT_EQ(Program({"--version"}, QStringLiteral("en"), cache.path()).err, QString());
    ASSERT_EQ(::lstat(cache.file("orvanel-run").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const ProgramRun help = Program({"--help"});
    EXPECT_EQ(help.status, 0) << help.err.toStdString();
    for (const char* text :
         {"--device-root <DIR>", "--storage-card <DIR>", "--script <FILE>", "--version", "--register-desktop",
          "--help-commands", "ORVANEL_DEVICE_ROOT", "ORVANEL_STORAGE_CARDS", "ORVANEL_REGISTRY",
          "ORVANEL_LANG", "ORVANEL_PRESENTATION", "--presentation <device|desktop>", "--window <WxH>",
          "menu TEXT>TEXT", "resize W H", "QT_LOGGING_RULES", "state FILE.json", "answer ok/cancel"})
        EXPECT_TRUE(help.out.contains(QLatin1String(text))) << text;

    // Qt's own options are Qt's: taken before ours are read, and listed by --help-all.
    const ProgramRun qtOption = Program({"-reverse", "--version"});
    EXPECT_EQ(qtOption.status, 0) << qtOption.err.toStdString();
    // In French, Qt's part of the help too when its translations are installed.
    const ProgramRun french = Program({"--help"}, QStringLiteral("fr"));
    EXPECT_EQ(french.status, 0);
    EXPECT_TRUE(french.out.contains(QStringLiteral("Environnement :"))) << french.out.toStdString();
    EXPECT_TRUE(french.out.contains(QLatin1String("state FICHIER.json"))) << french.out.toStdString();
    if (QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_fr.qm"))) {
        EXPECT_FALSE(french.out.contains(QLatin1String("Displays version information.")))
            << french.out.toStdString();
    }
    // Every command a script line can send, by number, name and menu item.
    const ProgramRun commands = Program({"--help-commands"});
    EXPECT_EQ(commands.status, 0) << commands.err.toStdString();
    const QStringList lines = commands.out.split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), qsizetype(std::size(res::kCommandNames)));
    for (const res::CommandName& c : res::kCommandNames)
        EXPECT_TRUE(
            commands.out.contains(QStringLiteral("%1  %2 ").arg(c.command).arg(QLatin1String(c.name))))
            << c.name;
    EXPECT_TRUE(
        commands.out.contains(QRegularExpression(QStringLiteral("\n32809  ID_VIEW_FILM_STRIP +View > Film Strip\n"))))
        << commands.out.toStdString();

    const ProgramRun all = Program({"--help-all"});
    EXPECT_EQ(all.status, 0);
    EXPECT_TRUE(all.out.contains(QLatin1String("--platform"))) << all.out.toStdString();
}

}  // namespace
