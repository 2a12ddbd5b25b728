#include <cstdio>

#include "tool/ToolCommon.h"

namespace {

const char kUsage[] =
    "usage: orvanel-tool info FILE [--limit WxH | --no-limit]\n"
    "\n"
    "Loads the thumbnail and then the picture, reduced to fit the limit (default 800x600), and prints\n"
    "the picture record as JSON. Exit status: 0 both loaded, 1 the file could not be decoded\n"
    "(\"exists\": false), 2 bad usage or a file that cannot be opened.\n";

}  // namespace

int tool::RunInfo(const Args& args) {
    Limit limit;
    std::string file, error;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        switch (ParseLimitOption(args, i, limit, error)) {
            case OptionResult::Taken:
                continue;
            case OptionResult::Bad:
                return Fail(2, error);
            case OptionResult::NotMine:
                break;
        }
        if (args[i].rfind("--", 0) == 0)
            return Fail(2, "info: unknown option " + args[i] + " (see info --help)");
        if (!file.empty()) return Fail(2, "info: one FILE only (see info --help)");
        file = args[i];
    }
    if (file.empty()) return Fail(2, "info: FILE missing (see info --help)");
    auto image = OpenPicture(file, error);
    if (!image) return Fail(2, error);
    const bool loaded = LoadThumbnailAndPicture(*image, limit);
    std::printf("%s\n", RecordJson(*image).c_str());
    std::fflush(stdout);
    if (!loaded) return Fail(1, "cannot decode " + file);
    return 0;
}
