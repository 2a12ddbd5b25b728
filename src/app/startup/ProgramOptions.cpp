#include "app/startup/ProgramOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "platform/Logging.h"

namespace app {

namespace {

const char kUsageLine[] =
    "usage: orvanel [--device-root DIR] [--storage-card DIR]... [--script FILE|-] [PATH]\n";

// Kept beside the options so --help always tells the whole interface.
const char kEpilogue[] =
    "Environment:\n"
    "  ORVANEL_DEVICE_ROOT      the host folder that stands for the device's root \\ (default /)\n"
    "  ORVANEL_STORAGE_CARDS    storage card folders, DIR1:DIR2 (default: the removable media\n"
    "                           under /media/$USER and /run/media/$USER)\n"
    "  ORVANEL_REGISTRY         the settings file (default\n"
    "                           $XDG_CONFIG_HOME/orvanel/registry.reg)\n"
    "  ORVANEL_LANG             en or fr: the language, instead of the locale's\n"
    "  QT_LOGGING_RULES         what is logged, e.g. \"orvanel.*.debug=true\"; the categories are\n"
    "                           orvanel.core, orvanel.album, orvanel.settings, orvanel.fs,\n"
    "                           orvanel.shell, orvanel.app, orvanel.script\n"
    "  QT_QPA_PLATFORM          offscreen runs a script without a screen\n"
    "\n"
    "Script lines (--script; one a line, # starts a comment; coordinates in the shown view):\n"
    "  command N                 the numbered command N, as its menu item or button\n"
    "  tap X Y | hold X Y        a stylus tap, or tap-and-hold\n"
    "  drag X1 Y1 X2 Y2 [STEPS]  a stylus drag\n"
    "  press X Y | move X Y | release X Y\n"
    "                            one stylus action in its steps\n"
    "  key left|right|up|down|enter|escape\n"
    "  scroll up|down|pageup|pagedown|top|bottom|track N\n"
    "                            the shown view's scroll bar\n"
    "  select I [J ...] | select none\n"
    "                            the organizer's selection\n"
    "  answer ok|cancel|yes|no|TEXT\n"
    "                            the next question, file dialog, album chooser or popup menu takes\n"
    "                            it; answer lines at the top answer start-up's own questions\n"
    "  answer-file N PATH        the next file dialog takes PATH with its filter N\n"
    "  dialog set ID VALUE | dialog type ID TEXT | dialog press ID | dialog focus ID\n"
    "  dialog dump FILE.json | dialog shot FILE.png\n"
    "                            act on the open dialog's control ID (1 OK, 2 Cancel)\n"
    "  help                      the help request (F1) of the open dialog or the main window\n"
    "  wait-idle | wait MS       until the idle work is done, or MS milliseconds\n"
    "  shot FILE.png             the window (or the slide show) as a picture\n"
    "  state FILE.json           what the program shows and holds, as JSON\n"
    "  quit                      end; a dialog still open is cancelled first\n"
    "A line that cannot be done ends the run with a message naming it and exit status 3.\n";

int BadUsage(const QString& message) {
    std::fprintf(stderr, "orvanel: %s\n%s(see orvanel --help)\n", message.toLocal8Bit().constData(),
                 kUsageLine);
    return 2;
}

}  // namespace

bool AsksOnlyForText(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") return false;
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version")
            return true;
    }
    return false;
}

QString HelpEpilogue() {
    return QString::fromUtf8(kEpilogue);
}

int ReadProgramOptions(const QStringList& arguments, ProgramOptions& options) {
    options = ProgramOptions();
    options.device = platform::fs::ConfigFromEnvironment();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Orvanel: a picture viewer, photo-album organiser and light picture editor."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption deviceRoot(
        QStringLiteral("device-root"),
        QStringLiteral("The host folder that stands for the device's root \\ (default /)."),
        QStringLiteral("DIR"));
    const QCommandLineOption storageCard(
        QStringLiteral("storage-card"),
        QStringLiteral("A folder shown as a storage card; repeat for more. Replaces the removable "
                       "media and ORVANEL_STORAGE_CARDS."),
        QStringLiteral("DIR"));
    const QCommandLineOption script(
        QStringLiteral("script"),
        QStringLiteral("Run the lines of FILE (- for standard input) against the program, then end "
                       "(lines below)."),
        QStringLiteral("FILE"));
    parser.addOptions({deviceRoot, storageCard, script});
    parser.addPositionalArgument(
        QStringLiteral("PATH"),
        QStringLiteral("A picture (its folder becomes a new album), a folder or an album file (.alb); "
                       "of several, the first."),
        QStringLiteral("[PATH...]"));

    if (!parser.parse(arguments)) return BadUsage(parser.errorText());
    if (parser.isSet(QStringLiteral("help-all"))) parser.process(arguments);  // prints Qt's options too, ends
    if (parser.isSet(help)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        std::fputs("\n", stdout);
        std::fputs(kEpilogue, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("orvanel %s\n", QCoreApplication::applicationVersion().toLocal8Bit().constData());
        return 0;
    }

    if (parser.isSet(deviceRoot)) {
        const QString root = parser.value(deviceRoot);
        if (root.isEmpty()) return BadUsage(QStringLiteral("--device-root needs a folder"));
        options.device.deviceRoot = root.toStdString();
    }
    if (parser.isSet(storageCard)) {
        const QStringList cards = parser.values(storageCard);
        if (cards.contains(QString())) return BadUsage(QStringLiteral("--storage-card needs a folder"));
        options.device.storageCards = cards;
        options.device.storageCardsGiven = true;
    }
    if (parser.isSet(script)) {
        options.scriptName = parser.value(script);
        if (options.scriptName.isEmpty())
            return BadUsage(QStringLiteral("--script needs a file, or - for standard input"));
        options.scripted = true;
    }
    // The desktop hands every selected file over (Exec=orvanel %F); one album is shown at a time, and
    // the first picture's folder usually holds the others.
    const QStringList paths = parser.positionalArguments();
    if (paths.size() > 1) qCInfo(lcApp, "%d paths given; opening the first", int(paths.size()));
    if (!paths.isEmpty()) options.path = paths.front();
    return -1;
}

}  // namespace app
