#include <QLoggingCategory>
#include <cstdio>
#include <string>

#include "platform/fs/DevicePaths.h"
#include "tool/ToolCommands.h"
#include "tool/ToolCommon.h"

namespace {

const char kUsage[] =
    "usage: orvanel-tool [--device-root DIR] [--storage-card DIR]... COMMAND ...\n"
    "       orvanel-tool --help | --version\n"
    "\n"
    "commands:\n"
    "  info FILE [--limit WxH | --no-limit]\n"
    "  convert IN OUT [--limit WxH | --no-limit] [--op OP]... [--quality low|normal|best]\n"
    "                 [--lzw on|off] [--author TEXT] [--description TEXT] [--to-srgb]\n"
    "                 [--lossless [--trim]]\n"
    "  histogram FILE [--limit WxH | --no-limit]\n"
    "  album show ALBUM\n"
    "  album new ALBUM [--title T] [--author T] [--description T]\n"
    "                  [--add-folder DIR [--recursive]]... [--add-picture FILE]... [--add-cards]\n"
    "                  [--picture-texts TSV] [--sort name|path|size|type]\n"
    "    (TSV: a header line, then FILE<TAB>DESCRIPTION<TAB>AUTHOR; applied to the pictures\n"
    "     added before it)\n"
    "\n"
    "OP: rotate-cw rotate-ccw rotate-180 flip-h flip-v crop=L,T,R,B resize-fast=WxH\n"
    "    resize-bicubic=WxH brightness=D contrast=A channels=R,G,B sharpen blur smooth\n"
    "\n"
    "Results are printed as JSON, each with the tool's \"version\". Pictures are decoded whole\n"
    "unless --limit asks for a reduction (histogram: the viewer's 800x600 unless --no-limit).\n"
    "Exit status: 0 success, 1 a failed load or operation, 2 bad usage or an input that cannot be\n"
    "opened.\n"
    "\n"
    "environment: ORVANEL_DEVICE_ROOT, ORVANEL_STORAGE_CARDS (DIR1:DIR2), as the options above\n";

}  // namespace

// Messages go to stderr, which leaves stdout to the JSON results. The status is handed back so
// that a caller can report and leave in one statement: return Fail(2, error).
int tool::Fail(int status, const std::string& message) {
    std::fprintf(stderr, "orvanel-tool: %s\n", message.c_str());
    return status;
}

int main(int argc, char** argv) {
    // The tool reports its failures itself; QT_LOGGING_RULES can still turn the log on.
    QLoggingCategory::setFilterRules(QStringLiteral("orvanel.*.info=false"));
    platform::fs::DeviceConfig config = platform::fs::ConfigFromEnvironment();
    // The global options come before the command; everything from the command on stays in argv's
    // own bytes, so names that are not valid in the locale's encoding still reach the file system.
    QStringList global;
    // A converted copy for the option parsing alone; the command's arguments are taken from argv
    // further down.
    for (int i = 1; i < argc; ++i) global << QString::fromLocal8Bit(argv[i]);
    // Kept so that the number of arguments consumed can be told after the options have been
    // removed from the list.
    const qsizetype total = global.size();
    QString error;
    for (;;) {
        if (!platform::fs::TakeDeviceOptions(global, config, error))
            return tool::Fail(2, error.toStdString());
        // The first argument without a leading dash is the command; what follows it is the
        // command's own business, dashes included.
        if (global.isEmpty() || !global.front().startsWith(QLatin1Char('-'))) break;
        const QString option = global.front();
        if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == QLatin1String("--version")) {
            std::printf("orvanel-tool %s\n", tool::kVersion);
            return 0;
        }
        return tool::Fail(2, "unknown option " + option.toStdString() + " (see --help)");
    }
    platform::fs::Configure(config);
    // A missing command is bad usage, so the text goes to stderr with status 2, unlike --help,
    // which prints it to stdout with 0.
    if (global.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Translates the shortened list back to an argv index. For orvanel-tool --storage-card D info
    // a.jpg, total is 4 and 2 entries are left, so i is 1 + 2 = 3 and argv[3] is info. This holds
    // because the options are taken from the front.
    const int i = 1 + int(total - global.size());
    const std::string command = argv[i];
    // When the command is the last argument, both pointers are equal and the list is empty.
    const tool::Args rest(argv + i + 1, argv + argc);
    if (command == "info") return tool::RunInfo(rest);
    if (command == "convert") return tool::RunConvert(rest);
    if (command == "histogram") return tool::RunHistogram(rest);
    if (command == "album") return tool::RunAlbum(rest);
    return tool::Fail(2, "unknown command " + command + " (see --help)");
}
