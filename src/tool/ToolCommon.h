#pragma once

#include <memory>
#include <string>

#include "core/Image.h"
#include "tool/ToolCommands.h"

// What the picture subcommands share: the size limit options, opening a picture named by a host
// path, and the record as JSON.
namespace tool {

// The program's version, as --version and every JSON result give it.
extern const char* const kVersion;

// The "Downscale pictures to" setting as LoadPicture takes it (the decoder gets one more). A tool
// never shrinks a picture unless asked: the default is no limit.
struct Limit {
    int width = 65535;
    int height = 65535;
};
// The viewer's own default, for results that should match what the program shows.
constexpr Limit kViewerLimit{800, 600};

enum class OptionResult { NotMine, Taken, Bad };

// Looks at args[i]: "--limit WxH" (W and H 1 … 65535) or "--no-limit" (65535 × 65535). Taken:
// `limit` is set and `i` moved past the option's value. Bad: `error` says why.
OptionResult ParseLimitOption(const Args& args, size_t& i, Limit& limit, std::string& error);

// "WxH" with both sides 1 … 65535.
bool ParseSize(const std::string& text, int& width, int& height);

// Reads "FILE [--limit WxH | --no-limit] [--help]", the arguments of `command`: -1 to go on, else the
// exit status (0 after printing `usage` for --help, 2 for bad usage).
int ParseFileAndLimit(const Args& args, const char* command, const char* usage, std::string& file,
                      Limit& limit, bool* displayColours = nullptr);
// With --colour display: the held picture in the colours the viewer shows (its profile applied,
// converted to sRGB, the tool's screen); false when it has no profile that changes anything.
bool ShowInDisplayColours(Image& image);

// A record for a picture file on the command line, as the album makes one when a picture is added:
// class and type from the extension, marked present. Null with a one-line `error` when the file
// cannot be opened at all (missing, unreadable, a folder, outside the device root): exit status 2.
std::unique_ptr<Image> OpenPicture(const std::string& hostPath, std::string& error);

// LoadThumbnail, then LoadPicture with the limit (also when the thumbnail failed, which leaves the
// record marked missing). True when both succeeded.
bool LoadThumbnailAndPicture(Image& image, const Limit& limit);

// Why a picture file did not load, from its first bytes: "not a picture", "not a JPEG picture", ...,
// or "damaged or unsupported picture data" when it starts as its type should.
std::string LoadFailureReason(const Image& image, const std::string& hostPath);

// The record's class, type, flags, sizes and texts as the JSON object `info` prints, after the
// tool's "version". With a `failure` the file is there but did not load: "exists" is true and
// "reason" gives the failure.
std::string RecordJson(const Image& image, const std::string& failure = {});

}  // namespace tool
