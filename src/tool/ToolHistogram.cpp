#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "core/Image.h"
#include "core/ops/Histogram.h"
#include "platform/fs/DevicePaths.h"
#include "tool/ToolCommands.h"

namespace {

// "WxH" with both sides 1 ... 65535.
bool ParseLimit(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5) return false;
        int v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v < 1 || v > 65535) return false;
        out = v;
        return true;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

}  // namespace

int tool::RunHistogram(const Args& args) {
    const char usage[] = "usage: orvanel-tool histogram FILE [--limit WxH | --no-limit]";
    std::string file;
    int maxWidth = 800, maxHeight = 600;  // the settings' default "Downscale pictures to"
    bool limitGiven = false, noLimit = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--limit") {
            if (i + 1 >= args.size() || !ParseLimit(args[i + 1], maxWidth, maxHeight))
                return Fail(2, "--limit needs WIDTHxHEIGHT, each 1 to 65535");
            limitGiven = true;
            ++i;
        } else if (arg == "--no-limit") {
            noLimit = true;
        } else if (arg.rfind("--", 0) == 0) {
            return Fail(2, "unknown option " + arg + " (" + usage + ")");
        } else if (file.empty()) {
            file = arg;
        } else {
            return Fail(2, std::string("one FILE only (") + usage + ")");
        }
    }
    if (file.empty()) return Fail(2, usage);
    if (limitGiven && noLimit) return Fail(2, "--limit and --no-limit exclude each other");
    if (noLimit) maxWidth = maxHeight = 65535;

    const QFileInfo info(QString::fromLocal8Bit(file.c_str()));
    if (!info.isFile() || !info.isReadable()) return Fail(2, "cannot open " + file);
    QString devicePath;
    if (!platform::fs::ToDevicePath(file, devicePath))
        return Fail(2, file + " is outside the device root and the storage cards");

    const QString name = platform::fs::NameOf(devicePath);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot >= 0 ? name.mid(dot + 1) : QString();
    std::unique_ptr<Image> image = Image::CreateImageForType(extension);
    image->SetLocation(name, platform::fs::FolderOf(devicePath));
    image->SetType(extension);
    image->m_exists = true;
    if (!image->LoadPicture(maxWidth, maxHeight)) return Fail(1, "cannot decode " + file);

    Histogram h;
    if (!ComputeHistogram(*image, h)) return Fail(1, "cannot decode " + file);
    const char* names[4] = {"luminance", "red", "green", "blue"};
    std::printf("{");
    for (int ch = 0; ch < 4; ++ch)
        std::printf("%s\"%s\": {\"mean\": %.2f, \"median\": %d}", ch ? ", " : "", names[ch],
                    double(h.mean[size_t(ch)]), h.median[size_t(ch)]);
    std::printf("}\n");
    return 0;
}
