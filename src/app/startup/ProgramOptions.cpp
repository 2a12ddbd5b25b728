#include "app/startup/ProgramOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "app/startup/CommandList.h"
#include "platform/Logging.h"
#include "res/Strings.h"

namespace app {

namespace {

const char kUsageLine[] =
    "usage: orvanel [--device-root DIR] [--storage-card DIR]... [--presentation device|desktop]\n"
    "               [--window WxH] [--script FILE|-] [--register-desktop] [PATH...]\n";

// Texts of the command line; the environment and the script lines are kept as one text beside the
// options, so --help always tells the whole interface.
constexpr int kDescription = 61804;
constexpr int kDeviceRootHelp = 61805;
constexpr int kStorageCardHelp = 61806;
constexpr int kScriptHelp = 61807;
constexpr int kPathHelp = 61808;
constexpr int kEpilogue = 61809;
constexpr int kNeedsAFolder = 61810;  // "%1 needs a folder"
constexpr int kScriptNeedsAFile = 61811;
constexpr int kSeeHelp = 61812;
constexpr int kPresentationHelp = 62600;
constexpr int kWindowHelp = 62601;
constexpr int kBadPresentation = 62602;  // "%1 takes device or desktop, not \"%2\""
constexpr int kBadWindow = 62603;        // "--window takes WIDTHxHEIGHT, not \"%1\""
constexpr int kRegisterDesktopHelp = 62380;
constexpr int kHelpCommandsHelp = 62381;

QString Text(int id) {
    return res::LoadString(id);
}

// Prints the message, the usage line and a pointer to the help on standard error. The 2 it returns
// is meant to be passed on as the exit status.
int BadUsage(const QString& message) {
    std::fprintf(stderr, "orvanel: %s\n%s%s\n", message.toLocal8Bit().constData(), kUsageLine,
                 Text(kSeeHelp).toLocal8Bit().constData());
    return 2;
}

}  // namespace

bool AsksOnlyForText(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") return false;
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "--help-commands" ||
            arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

QString HelpEpilogue() {
    return Text(kEpilogue);
}

int ReadProgramOptions(const QStringList& arguments, ProgramOptions& options) {
    options = ProgramOptions();
    options.device = platform::fs::ConfigFromEnvironment();
    QCommandLineParser parser;
    parser.setApplicationDescription(Text(kDescription));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption deviceRoot(QStringLiteral("device-root"), Text(kDeviceRootHelp),
                                        QStringLiteral("DIR"));
    const QCommandLineOption storageCard(QStringLiteral("storage-card"), Text(kStorageCardHelp),
                                         QStringLiteral("DIR"));
    const QCommandLineOption script(QStringLiteral("script"), Text(kScriptHelp), QStringLiteral("FILE"));
    const QCommandLineOption presentation(QStringLiteral("presentation"), Text(kPresentationHelp),
                                          QStringLiteral("device|desktop"));
    const QCommandLineOption window(QStringLiteral("window"), Text(kWindowHelp), QStringLiteral("WxH"));
    const QCommandLineOption registerDesktop(QStringLiteral("register-desktop"), Text(kRegisterDesktopHelp));
    const QCommandLineOption helpCommands(QStringLiteral("help-commands"), Text(kHelpCommandsHelp));
    parser.addOptions({deviceRoot, storageCard, presentation, window, script, registerDesktop, helpCommands});
    parser.addPositionalArgument(QStringLiteral("PATH"), Text(kPathHelp), QStringLiteral("[PATH...]"));

    if (!parser.parse(arguments)) return BadUsage(parser.errorText());
    if (parser.isSet(QStringLiteral("help-all"))) parser.process(arguments);  // prints Qt's options too, ends
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        std::fputs("\n", stdout);
        std::fputs(HelpEpilogue().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(helpCommands)) {
        std::fputs(CommandListText().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("orvanel %s\n", QCoreApplication::applicationVersion().toLocal8Bit().constData());
        return 0;
    }

    if (parser.isSet(deviceRoot)) {
        const QString root = parser.value(deviceRoot);
        if (root.isEmpty()) return BadUsage(Text(kNeedsAFolder).arg(QStringLiteral("--device-root")));
        options.device.deviceRoot = root.toStdString();
    }
    if (parser.isSet(storageCard)) {
        const QStringList cards = parser.values(storageCard);
        if (cards.contains(QString()))
            return BadUsage(Text(kNeedsAFolder).arg(QStringLiteral("--storage-card")));
        options.device.storageCards = cards;
        options.device.storageCardsGiven = true;
    }
    if (parser.isSet(script)) {
        options.scriptName = parser.value(script);
        if (options.scriptName.isEmpty()) return BadUsage(Text(kScriptNeedsAFile));
        options.scripted = true;
    }
    options.presentation =
        options.scripted ? platform::PresentationKind::Device : platform::PresentationKind::Desktop;
    if (const QString env = qEnvironmentVariable("ORVANEL_PRESENTATION"); !env.isEmpty()) {
        // A wrong variable is named but does not stop the program: it may be set for every start.
        if (!platform::Presentation::Parse(env, options.presentation))
            qCWarning(
                lcApp, "%s",
                qUtf8Printable(Text(kBadPresentation).arg(QStringLiteral("ORVANEL_PRESENTATION"), env)));
    }
    if (parser.isSet(presentation) &&
        !platform::Presentation::Parse(parser.value(presentation), options.presentation))
        return BadUsage(
            Text(kBadPresentation).arg(QStringLiteral("--presentation"), parser.value(presentation)));
    if (parser.isSet(window) && !platform::ParseWindowSize(parser.value(window), options.window))
        return BadUsage(Text(kBadWindow).arg(parser.value(window)));
    options.registerDesktop = parser.isSet(registerDesktop);
    // The desktop hands every selected file over (Exec=orvanel %F); one album is shown at a time, and
    // the first picture's folder usually holds the others.
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1) qCInfo(lcApp, "%d paths given; opening the first", int(paths.size()));
    if (!paths.isEmpty()) options.path = paths.front();
    return -1;
}

}  // namespace app
