#include "tool/ToolCommon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "platform/fs/DevicePaths.h"
#include "tool/JsonWriter.h"

namespace tool {

bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    auto side = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = std::stoi(digits);
        return value >= 1 && value <= 65535;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

OptionResult ParseLimitOption(const Args& args, size_t& i, Limit& limit, std::string& error) {
    if (args[i] == "--no-limit") {
        limit = {65535, 65535};
        return OptionResult::Taken;
    }
    if (args[i] != "--limit") return OptionResult::NotMine;
    if (i + 1 >= args.size()) {
        error = "--limit needs a size such as 640x480";
        return OptionResult::Bad;
    }
    if (!ParseSize(args[i + 1], limit.width, limit.height)) {
        error = "bad --limit " + args[i + 1] + " (WxH, each side 1 to 65535)";
        return OptionResult::Bad;
    }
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
    const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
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
    const QString extension = QFileInfo(name).suffix();
    auto image = Image::CreateImageForType(extension);
    image->SetLocation(name, platform::fs::FolderOf(device));
    image->SetType(extension);
    image->m_exists = true;
    return image;
}

bool LoadThumbnailAndPicture(Image& image, const Limit& limit) {
    const bool thumbnail = image.LoadThumbnail();
    const bool picture = image.LoadPicture(limit.width, limit.height);
    return thumbnail && picture;
}

std::string RecordJson(const Image& image) {
    const PixelBuffer& px = *image.m_pixels;
    JsonObject json;
    json.Add("class", image.ClassName())
        .Add("type", image.GetType())
        .Add("exists", image.m_exists)
        .Add("loaded", image.m_loaded)
        .Add("thumbnailLoaded", image.m_thumbnailLoaded)
        .Add("modified", image.m_modified)
        .Add("width", int64_t(px.width))
        .Add("height", int64_t(px.height))
        .Add("stride", int64_t(px.stride))
        .Add("sourceWidth", int64_t(px.sourceWidth))
        .Add("sourceHeight", int64_t(px.sourceHeight))
        .Add("thumbWidth", int64_t(px.thumbWidth))
        .Add("thumbHeight", int64_t(px.thumbHeight))
        .Add("fileSize", int64_t(image.m_fileSize))
        .Add("author", image.GetAuthor())
        .Add("description", image.GetDescription());
    return json.Text();
}

}  // namespace tool
