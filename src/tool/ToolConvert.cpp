#include <sys/stat.h>

#include <QFileInfo>
#include <cstdio>

#include "core/CodecSettings.h"
#include "core/EditHistory.h"
#include "core/JPGImage.h"
#include "core/TIFImage.h"
#include "core/ops/NamedOperation.h"
#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "tool/ToolCommon.h"

namespace {

const char kUsage[] =
    "usage: orvanel-tool convert IN OUT [--limit WxH | --no-limit] [--op OP]...\n"
    "                            [--quality low|normal|best] [--lzw on|off]\n"
    "                            [--author TEXT] [--description TEXT] [--to-srgb]\n"
    "                            [--lossless [--trim]]\n"
    "\n"
    "Decodes IN whole as info does (only --limit WxH reduces it), applies the operations in order\n"
    "and saves the picture as OUT, whose extension picks the format: .jpg/.jpeg JPEG, .tif/.tiff TIFF, .bmp\n"
    "BMP. OUT is replaced only once it is completely written. Without --author/--description a\n"
    "JPEG's own texts carry over. --to-srgb converts a picture with a colour profile to sRGB (as the\n"
    "viewer shows it) and writes it without the profile. Prints the saved record as JSON.\n"
    "\n"
    "--lossless turns a JPEG into a JPEG without encoding it again: only rotate-*, flip-* and crops whose\n"
    "left and top edges fall on its MCU grid, done to its DCT coefficients. EXIF orientation becomes 1,\n"
    "the EXIF thumbnail goes, the profile, EXIF and texts stay. Where the picture is not a whole number\n"
    "of MCUs across the edges a turn moves, it fails unless --trim drops those edge pixels.\n"
    "\n"
    "OP: rotate-cw rotate-ccw rotate-180 flip-h flip-v crop=L,T,R,B resize-fast=WxH\n"
    "    resize-bicubic=WxH brightness=D contrast=A channels=R,G,B sharpen blur smooth\n"
    "\n"
    "Exit status: 0 saved, 1 decoding, an operation or saving failed, 2 bad usage (an unknown OP\n"
    "included) or an input that cannot be opened.\n";

struct Options {
    std::string in, out;
    tool::Limit limit;
    std::vector<std::string> ops;
    int quality = -1;
    int lzw = -1;
    bool hasAuthor = false, hasDescription = false;
    bool toSrgb = false;
    bool lossless = false, trim = false;
    QString author, description;
};

// Fills `options`; false with `error` on bad usage.
bool Parse(const tool::Args& args, Options& options, std::string& error) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        switch (tool::ParseLimitOption(args, i, options.limit, error)) {
            case tool::OptionResult::Taken:
                continue;
            case tool::OptionResult::Bad:
                return false;
            case tool::OptionResult::NotMine:
                break;
        }
        const bool takesValue = arg == "--op" || arg == "--quality" || arg == "--lzw" || arg == "--author" ||
                                arg == "--description";
        if (takesValue && i + 1 >= args.size()) {
            error = arg + " needs a value";
            return false;
        }
        if (arg == "--op") {
            if (!CheckNamedOperation(args[++i], error)) {
                error = "--op " + error;
                return false;
            }
            options.ops.push_back(args[i]);
        } else if (arg == "--quality") {
            const std::string& v = args[++i];
            options.quality = v == "low" ? 0 : v == "normal" ? 1 : v == "best" ? 2 : -1;
            if (options.quality < 0) {
                error = "bad --quality " + v + " (low, normal or best)";
                return false;
            }
        } else if (arg == "--lzw") {
            const std::string& v = args[++i];
            options.lzw = v == "on" ? 1 : v == "off" ? 0 : -1;
            if (options.lzw < 0) {
                error = "bad --lzw " + v + " (on or off)";
                return false;
            }
        } else if (arg == "--author") {
            options.hasAuthor = true;
            options.author = QString::fromLocal8Bit(args[++i].c_str());
        } else if (arg == "--description") {
            options.hasDescription = true;
            options.description = QString::fromLocal8Bit(args[++i].c_str());
        } else if (arg == "--to-srgb") {
            options.toSrgb = true;
        } else if (arg == "--lossless") {
            options.lossless = true;
        } else if (arg == "--trim") {
            options.trim = true;
        } else if (arg.rfind("--", 0) == 0) {
            error = "convert: unknown option " + arg + " (see convert --help)";
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        error = "convert: needs IN and OUT (see convert --help)";
        return false;
    }
    options.in = positional[0];
    options.out = positional[1];
    if (options.trim && !options.lossless) {
        error = "convert: --trim goes with --lossless";
        return false;
    }
    if (options.lossless && (options.toSrgb || options.quality >= 0 || options.lzw >= 0)) {
        error = "convert: --lossless encodes nothing: no --to-srgb, --quality or --lzw";
        return false;
    }
    return true;
}

// The record "Save Image As..." makes for the output's format, placed at the output path.
std::unique_ptr<Image> TargetFor(const std::string& out, std::string& error) {
    QString device;
    if (!platform::fs::ToDevicePath(out, device)) {
        error = "cannot write " + out + ": not below the device root or a storage card";
        return nullptr;
    }
    const QString name = platform::fs::NameOf(device);
    const QString extension = QFileInfo(name).suffix();
    // The lower-case copy serves the comparison alone; the record gets the extension as typed. For
    // shot.JPG the type compared is "jpg" and SetType receives "JPG".
    const QString type = extension.toLower();
    std::unique_ptr<Image> target;
    if (type == "jpg" || type == "jpeg")
        target = std::make_unique<JPGImage>();
    else if (type == "tif" || type == "tiff")
        target = std::make_unique<TIFImage>();
    else if (type == "bmp")
        target = std::make_unique<Image>();
    if (!target) {
        error = "cannot write " + out + ": the name must end in .jpg, .jpeg, .tif, .tiff or .bmp";
        return nullptr;
    }
    // A relative path is made absolute first, so a bare out.jpg is checked against the current
    // folder.
    std::string folder =
        QFileInfo(QString::fromLocal8Bit(out.c_str())).absolutePath().toLocal8Bit().toStdString();
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot write " + out + ": no folder " + folder;
        return nullptr;
    }
    // A failing stat is the normal case of a new file and no error here. An existing plain file
    // passes as well, since the save may replace it; a folder of that name is refused.
    if (::stat(out.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot write " + out + ": it is a folder";
        return nullptr;
    }
    target->SetLocation(name, platform::fs::FolderOf(device));
    target->SetType(extension);
    return target;
}

const char* EdgeName(Edge edge) {
    switch (edge) {
        case Edge::Top:
            return "top";
        case Edge::Bottom:
            return "bottom";
        case Edge::Left:
            return "left";
        default:
            return "right";
    }
}

// What a trim would drop, named as the picture is shown: "8 pixels of the bottom edge".
std::string TrimText(const JPGImage::LosslessSave& plan) {
    std::string text;
    const auto add = [&](int pixels, Edge stored) {
        if (pixels <= 0) return;
        if (!text.empty()) text += " and ";
        text += std::to_string(pixels) + " pixels of the " + EdgeName(TurnEdge(plan.orientation, stored)) + " edge";
    };
    add(plan.trim.right, Edge::Right);
    add(plan.trim.bottom, Edge::Bottom);
    return text;
}

// The operations done to the JPEG's coefficients and written as OUT (the record relocated there).
int ConvertLossless(Image& image, Image& target, const Options& options) {
    auto* jpeg = dynamic_cast<JPGImage*>(&image);
    if (!jpeg || !dynamic_cast<JPGImage*>(&target))
        return tool::Fail(2, "convert: --lossless turns a JPEG into a JPEG");
    for (const std::string& op : options.ops) {
        if (!EditHistory::Apply(image, 0, {op})) return tool::Fail(1, "--op " + op + " failed");
    }
    const JPGImage::LosslessSave plan = jpeg->PlanLosslessSave();
    if (plan.kind == JPGImage::LosslessSave::Kind::None)
        return tool::Fail(1, "cannot save " + options.out +
                                 " without loss: only turns, flips and crops on the picture's MCU grid can be");
    if (plan.kind == JPGImage::LosslessSave::Kind::NeedsTrim && !options.trim)
        return tool::Fail(1, "cannot turn " + options.in + " without loss: it would drop " + TrimText(plan) +
                                 " (--trim allows it)");
    if (options.hasAuthor) image.SetAuthor(options.author);
    if (options.hasDescription) image.SetDescription(options.description);
    image.SetLocation(target.GetName(), target.GetFolder());
    image.SetType(target.GetType());
    if (!jpeg->SaveLossless(plan, options.trim, 0))
        return tool::Fail(1, "could not save " + options.out + ": " + platform::LastErrorText().toStdString());
    std::printf("%s\n", tool::RecordJson(image).c_str());
    return 0;
}

}  // namespace

int tool::RunConvert(const Args& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!Parse(args, options, error)) return Fail(2, error);
    auto target = TargetFor(options.out, error);
    if (!target) return Fail(2, error);
    auto image = OpenPicture(options.in, error);
    if (!image) return Fail(2, error);
    if (!LoadThumbnailAndPicture(*image, options.limit))
        return Fail(1, "cannot decode " + options.in + ": " + LoadFailureReason(*image, options.in));
    if (options.lossless) return ConvertLossless(*image, *target, options);
    for (const std::string& op : options.ops) {
        if (!ApplyNamedOperation(*image, op, error)) return Fail(1, "--op " + error);
    }
    // The profile goes with the conversion: the pixels are sRGB now. An sRGB or unusable profile stays.
    if (options.toSrgb && ShowInDisplayColours(*image)) image->m_pixels->metadata.icc.clear();
    if (options.hasAuthor) image->SetAuthor(options.author);
    if (options.hasDescription) image->SetDescription(options.description);
    if (options.quality >= 0) g_jpegQuality = options.quality;
    if (options.lzw >= 0) g_lzwCompression = options.lzw;
    if (!Image::SaveAs(*image, *target))
        return Fail(1, "could not save " + options.out + ": " + platform::LastErrorText().toStdString());
    std::printf("%s\n", RecordJson(*target).c_str());
    return 0;
}
