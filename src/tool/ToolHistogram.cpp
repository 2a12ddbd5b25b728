#include <cstdio>

#include "core/ops/Histogram.h"
#include "tool/Json.h"
#include "tool/ToolCommon.h"

namespace {

const char kUsage[] =
    "usage: orvanel-tool histogram FILE [--limit WxH | --no-limit] [--colour display|file]\n"
    "\n"
    "Decodes the picture, reduced to fit the limit, and prints the mean and the median of its\n"
    "luminance, red, green and blue values as JSON. The default limit is the viewer's own, 800x600,\n"
    "so the figures are those of its histogram dialog; --no-limit measures the whole picture.\n"
    "--colour display measures the colours the viewer shows (the picture's profile applied, to sRGB).\n"
    "Exit status: 0 success, 1 the file could not be decoded, 2 bad usage or a file that cannot be\n"
    "opened.\n";

}  // namespace

int tool::RunHistogram(const Args& args) {
    Limit limit = kViewerLimit;
    std::string file, error;
    bool display = false;
    if (const int status = ParseFileAndLimit(args, "histogram", kUsage, file, limit, &display); status >= 0)
        return status;
    auto image = OpenPicture(file, error);
    if (!image) return Fail(2, error);
    Histogram h;
    if (!image->LoadPicture(limit.width, limit.height))
        return Fail(1, "cannot decode " + file + ": " + LoadFailureReason(*image, file));
    if (display) ShowInDisplayColours(*image);
    if (!ComputeHistogram(*image, h)) return Fail(1, "cannot decode " + file + ": no picture was decoded");

    static const char* const kNames[4] = {"luminance", "red", "green", "blue"};
    JsonWriter json;
    json.BeginObject().Key("version").Value(kVersion);
    for (int ch = 0; ch < 4; ++ch) {
        // Two decimals, as the histogram dialog shows the mean.
        const double mean = double(int64_t(double(h.mean[size_t(ch)]) * 100.0 + 0.5)) / 100.0;
        json.Key(kNames[ch])
            .BeginObject()
            .Key("mean")
            .Value(mean)
            .Key("median")
            .Value((long long)h.median[size_t(ch)]);
        json.EndObject();
    }
    json.EndObject();
    json.FlushTo(stdout);
    std::fputc('\n', stdout);
    return 0;
}
