#include <cstdio>

#include "tool/ToolCommon.h"

namespace {

const char kUsage[] =
    "usage: orvanel-tool info FILE [--limit WxH | --no-limit] [--colour display|file]\n"
    "\n"
    "Loads the thumbnail and then the whole picture (--limit WxH reduces it while decoding, as the\n"
    "viewer's \"Downscale pictures to\" setting does) and prints the picture record as JSON.\n"
    "Exit status: 0 both loaded; 1 the file is there but could not be decoded (\"exists\": true,\n"
    "\"loaded\": false and a \"reason\" such as \"not a picture\"); 2 bad usage or a file that cannot\n"
    "be opened. --colour display reports the picture in the colours the viewer shows (its colour\n"
    "profile applied, converted to sRGB); file, the default, as the file holds it.\n";

}  // namespace

int tool::RunInfo(const Args& args) {
    Limit limit;
    std::string file, error;
    bool display = false;
    if (const int status = ParseFileAndLimit(args, "info", kUsage, file, limit, &display); status >= 0)
        return status;
    auto image = OpenPicture(file, error);
    if (!image) return Fail(2, error);
    if (LoadThumbnailAndPicture(*image, limit)) {
        if (display) ShowInDisplayColours(*image);
        std::printf("%s\n", RecordJson(*image).c_str());
        return 0;
    }
    const std::string reason = LoadFailureReason(*image, file);
    std::printf("%s\n", RecordJson(*image, reason).c_str());
    std::fflush(stdout);
    return Fail(1, "cannot decode " + file + ": " + reason);
}
