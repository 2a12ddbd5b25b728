#include <cstdio>

#include "core/ops/Histogram.h"
#include "tool/Json.h"
#include "tool/ToolCommon.h"

namespace {

const char kUsage[] =
    "usage: orvanel-tool histogram FILE [--limit WxH | --no-limit]\n"
    "\n"
    "Decodes the picture, reduced to fit the limit (default 800x600), and prints the mean and the\n"
    "median of its luminance, red, green and blue values as JSON. Exit status: 0 success, 1 the file\n"
    "could not be decoded, 2 bad usage or a file that cannot be opened.\n";

}  // namespace

int tool::RunHistogram(const Args& args) {
    Limit limit;
    std::string file, error;
    if (const int status = ParseFileAndLimit(args, "histogram", kUsage, file, limit); status >= 0)
        return status;
    auto image = OpenPicture(file, error);
    if (!image) return Fail(2, error);
    Histogram h;
    if (!image->LoadPicture(limit.width, limit.height) || !ComputeHistogram(*image, h))
        return Fail(1, "cannot decode " + file);

    static const char* const kNames[4] = {"luminance", "red", "green", "blue"};
    JsonWriter json;
    json.BeginObject();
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
    std::printf("%s\n", json.Text().c_str());
    return 0;
}
