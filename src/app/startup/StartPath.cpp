#include "app/startup/StartPath.h"

#include <QFileInfo>
#include <string>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "platform/ui/UiServices.h"
#include "res/DesktopStrings.h"
#include "res/Strings.h"

namespace app {

namespace fs = platform::fs;

StartPathKind ClassifyStartPath(const QString& devicePath) {
    const uint32_t attributes = fs::GetAttributes(devicePath);
    if (attributes == fs::kInvalidAttributes)
        return platform::LastError() == platform::ErrorCode::AccessDenied ? StartPathKind::Denied
                                                                          : StartPathKind::Missing;
    return attributes & fs::kAttrDirectory ? StartPathKind::Folder : StartPathKind::Picture;
}

int FillAlbumFromStartPath(COvViewDoc& album, const QString& devicePath, StartPathKind kind) {
    if (kind == StartPathKind::Missing) return 0;
    if (kind == StartPathKind::Folder) {
        album.AddFolder(devicePath, false);
        // Also 0 for a folder without pictures: the index alone does not prove there is one.
        return 0;
    }
    album.AddFolder(fs::FolderOf(devicePath), false);
    const auto& pictures = album.GetPictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i]->GetPath() == devicePath) return int(i);
    }
    // The scan gave no record with this path, so one is added last: after 4 scanned pictures the
    // result is 4.
    const QString name = fs::NameOf(devicePath);
    album.AddPicture(name, fs::FolderOf(devicePath), QFileInfo(name).suffix().toLower());
    return int(album.GetPictures().size()) - 1;
}

void ShowStartPathMissing(const QString& devicePath, StartPathKind kind) {
    std::string host;
    const QString shown = fs::ToHostPath(devicePath, host) ? QString::fromStdString(host) : devicePath;
    const int text = kind == StartPathKind::Denied ? res::ids::kPathDenied : res::ids::kPathMissing;
    platform::ui::Ui().MessageBox(res::LoadString(text).arg(shown), QString(), platform::ui::Buttons::Ok,
                                  platform::ui::Icon::Warning);
}

}  // namespace app
