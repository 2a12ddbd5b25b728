#include "tool/ToolCommon.h"

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <cerrno>
#include <cstring>

#include "ProgramIdentity.h"
#include "core/JPGImage.h"
#include "core/TIFImage.h"
#include "core/codec/ExtraFormats.h"
#include "core/colour/ColourTransform.h"
#include "platform/fs/DevicePaths.h"
#include "tool/Json.h"

namespace tool {

// Written as "version" in the album record as well as in the picture record.
const char* const kVersion = ORVANEL_VERSION;

bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    // 640x480 splits at index 3; x480 and 640x lack a side and stop here. Only the first x
    // divides, so 640x480x2 fails later, on the x left in its second side.
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    auto side = [](const std::string& digits, int& value) {
        // At most five digits keeps std::stoi from overflowing; 65536 gets past this test and is
        // refused by the range below.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(digits);
        return value >= 1 && value <= 65535;
    };
    // The width may already be written when the height proves bad, so both are meaningful only on
    // true.
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

OptionResult ParseLimitOption(const Args& args, size_t& i, Limit& limit, std::string& error) {
    if (args[i] == "--no-limit") {
        limit = {65535, 65535};
        return OptionResult::Taken;
    }
    // NotMine leaves i and limit untouched, and the caller goes on to interpret the argument
    // itself.
    if (args[i] != "--limit") return OptionResult::NotMine;
    if (i + 1 >= args.size()) {
        error = "--limit needs a size such as 640x480";
        return OptionResult::Bad;
    }
    if (!ParseSize(args[i + 1], limit.width, limit.height)) {
        error = "bad --limit " + args[i + 1] + " (WxH, each side 1 to 65535)";
        return OptionResult::Bad;
    }
    // Moves onto the size, so that the caller's own loop step then passes it.
    ++i;
    return OptionResult::Taken;
}

std::unique_ptr<Image> OpenPicture(const std::string& hostPath, std::string& error) {
    struct stat st;
    if (::stat(hostPath.c_str(), &st) != 0) {
        error = "cannot open " + hostPath + ": " + std::strerror(errno);
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "cannot open " + hostPath + ": not a regular file";
        return nullptr;
    }
    // Without waiting: the file may have become a pipe since it was looked at.
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = "cannot open " + hostPath + ": " + std::strerror(errno);
        return nullptr;
    }
    ::close(fd);
    QString device;
    if (!platform::fs::ToDevicePath(hostPath, device)) {
        error = "cannot open " + hostPath + ": not below the device root or a storage card";
        return nullptr;
    }
    const QString name = platform::fs::NameOf(device);
    auto image = Image::CreateForFile(name, platform::fs::FolderOf(device), QFileInfo(name).suffix());
    // The file's size whatever its type, decoded or not.
    if (image) image->UpdateFileSize();
    return image;
}

int ParseFileAndLimit(const Args& args, const char* command, const char* usage, std::string& file,
                      Limit& limit, bool* displayColours) {
    const std::string name = command;
    std::string error;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            std::fputs(usage, stdout);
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
        if (displayColours && args[i] == "--colour") {
            const std::string value = i + 1 < args.size() ? args[++i] : std::string();
            if (value != "display" && value != "file")
                return Fail(2, name + ": --colour takes display or file (see " + name + " --help)");
            *displayColours = value == "display";
            continue;
        }
        if (args[i].rfind("--", 0) == 0)
            return Fail(2, name + ": unknown option " + args[i] + " (see " + name + " --help)");
        if (!file.empty()) return Fail(2, name + ": one FILE only (see " + name + " --help)");
        file = args[i];
    }
    if (file.empty()) return Fail(2, name + ": FILE missing (see " + name + " --help)");
    return -1;
}

bool ShowInDisplayColours(Image& image) {
    PixelBuffer& px = *image.m_pixels;
    if (!px.bitmap) return false;
    auto transform = colour::ToSrgb(px.metadata.icc);
    if (!transform) return false;
    transform->Apply(*px.bitmap);
    return true;
}

bool LoadThumbnailAndPicture(Image& image, const Limit& limit) {
    // Both results are stored before they are combined; with the calls inside the &&, a failed
    // thumbnail would keep the picture from being loaded.
    const bool thumbnail = image.LoadThumbnail();
    const bool picture = image.LoadPicture(limit.width, limit.height);
    return thumbnail && picture;
}

std::string LoadFailureReason(const Image& image, const std::string& hostPath) {
    static const char kDamaged[] = "damaged or unsupported picture data";
    QFile file(QFile::decodeName(hostPath.c_str()));
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(4) : QByteArray();
    if (dynamic_cast<const JPGImage*>(&image))
        return start.startsWith("\xFF\xD8\xFF") ? kDamaged : "not a JPEG picture";
    if (dynamic_cast<const TIFImage*>(&image))
        return start == QByteArray("II*\0", 4) || start == QByteArray("MM\0*", 4) ? kDamaged
                                                                                  : "not a TIFF picture";
    std::string host = hostPath;
    extraformats::Decoded decoded;
    const extraformats::Kind kind = extraformats::KindOfFile(host, image.GetType());
    if (kind != extraformats::Kind::None) {
        extraformats::DecodeFile(host, kind, extraformats::Request{true, 50}, decoded);
        return decoded.reason.empty() ? kDamaged : decoded.reason;
    }
    file.seek(0);
    QImageReader reader(&file);
    return reader.format().isEmpty() ? "not a picture" : kDamaged;
}

std::string RecordJson(const Image& image, const std::string& failure) {
    const PixelBuffer& px = *image.m_pixels;
    JsonWriter json;
    json.BeginObject()
        .Key("version")
        .Value(kVersion)
        .Key("class")
        .Value(image.ClassName())
        .Key("type")
        .Value(image.GetType())
        .Key("exists")
        .Value(image.m_exists || !failure.empty())
        .Key("loaded")
        .Value(image.m_loaded)
        .Key("thumbnailLoaded")
        .Value(image.m_thumbnailLoaded)
        .Key("modified")
        .Value(image.m_modified)
        .Key("width")
        .Value((long long)px.width)
        .Key("height")
        .Value((long long)px.height)
        .Key("stride")
        .Value((long long)px.stride)
        .Key("sourceWidth")
        .Value((long long)px.sourceWidth)
        .Key("sourceHeight")
        .Value((long long)px.sourceHeight)
        .Key("thumbWidth")
        .Value((long long)px.thumbWidth)
        .Key("thumbHeight")
        .Value((long long)px.thumbHeight)
        .Key("fileSize")
        .Value((long long)image.m_fileSize)
        .Key("author")
        .Value(image.GetAuthor())
        .Key("description")
        .Value(image.GetDescription());
    // The camera's data: empty texts and zeros where the file says nothing.
    const CameraData none;
    const CameraData& camera = px.camera ? *px.camera : none;
    json.Key("dateTaken").Value(camera.dateTaken).Key("camera").Value(camera.Camera()).Key("lens").Value(camera.lens);
    json.Key("exposure")
        .BeginObject()
        .Key("time")
        .Value(camera.exposureTime)
        .Key("aperture")
        .Value(camera.aperture)
        .Key("iso")
        .Value((long long)camera.iso)
        .Key("focalLength")
        .Value(camera.focalLength)
        .Key("flash")
        .Value(camera.flash)
        .EndObject();
    if (camera.hasPosition)
        json.Key("position").BeginObject().Key("latitude").Value(camera.latitude).Key("longitude").Value(camera.longitude).EndObject();
    json.Key("rating").Value((long long)std::max(camera.rating, 0));
    if (px.metadata.sensorWidth > 0)
        json.Key("note").Value(QStringLiteral("RAW preview, %1 × %2 sensor")
                                   .arg(px.metadata.sensorWidth)
                                   .arg(px.metadata.sensorHeight));
    if (!failure.empty()) json.Key("reason").Value(failure.c_str());
    json.EndObject();
    return std::string(json.Text());
}

}  // namespace tool
