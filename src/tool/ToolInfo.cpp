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
    if (const int status = ParseFileAndLimit(args, "info", kUsage, file, limit); status >= 0) return status;
    auto image = OpenPicture(file, error);
    if (!image) return Fail(2, error);
    const bool loaded = LoadThumbnailAndPicture(*image, limit);
    std::printf("%s\n", RecordJson(*image).c_str());
    std::fflush(stdout);
    if (!loaded) return Fail(1, "cannot decode " + file);
    return 0;
}
