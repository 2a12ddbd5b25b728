#include <cstdio>
#include <cstring>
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
    "                 [--lzw on|off] [--author TEXT] [--description TEXT]\n"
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

int tool::Fail(int status, const std::string& message) {
    std::fprintf(stderr, "orvanel-tool: %s\n", message.c_str());
    return status;
}

int main(int argc, char** argv) {
    platform::fs::DeviceConfig config = platform::fs::ConfigFromEnvironment();
    bool cardsFromCommandLine = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("orvanel-tool %s\n", tool::kVersion);
            return 0;
        }
        if ((arg == "--device-root" || arg == "--storage-card") && i + 1 >= argc)
            return tool::Fail(2, arg + " needs a folder");
        if (arg == "--device-root") {
            config.deviceRoot = argv[++i];
        } else if (arg == "--storage-card") {
            if (!cardsFromCommandLine) config.storageCards.clear();
            cardsFromCommandLine = true;
            config.storageCards << QString::fromLocal8Bit(argv[++i]);
            config.storageCardsGiven = true;
        } else if (arg.rfind("--", 0) == 0) {
            return tool::Fail(2, "unknown option " + arg + " (see --help)");
        } else {
            break;
        }
    }
    platform::fs::Configure(config);
    if (i >= argc) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string command = argv[i];
    const tool::Args rest(argv + i + 1, argv + argc);
    if (command == "info") return tool::RunInfo(rest);
    if (command == "convert") return tool::RunConvert(rest);
    if (command == "histogram") return tool::RunHistogram(rest);
    if (command == "album") return tool::RunAlbum(rest);
    return tool::Fail(2, "unknown command " + command + " (see --help)");
}
