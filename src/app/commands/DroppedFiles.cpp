#include "app/commands/DroppedFiles.h"

#include <sys/stat.h>

#include "album/OvViewDoc.h"
#include "app/ViewerApp.h"
#include "platform/fs/DevicePaths.h"

namespace app {

namespace fs = platform::fs;

void JoinDroppedPaths(CViewerApp& app, COvViewDoc& album, const QStringList& hostPaths) {
    for (const QString& host : hostPaths) {
        if (host.endsWith(QLatin1String(".alb"), Qt::CaseInsensitive)) {
            app.OnOpenRequest(fs::CommandLineFromArgument(host));
            return;
        }
    }
    const int before = album.GetPictureCount();
    for (const QString& host : hostPaths) {
        QString device;
        struct stat st;
        if (!fs::ToDevicePath(host.toStdString(), device) || ::stat(host.toLocal8Bit().constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            album.AddFolder(fs::IsRoot(device) ? QString() : device, false);
        } else if (S_ISREG(st.st_mode)) {
            const QString name = fs::NameOf(device);
            const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
            album.AddPicture(name, fs::FolderOf(device), dot < 0 ? QString() : name.mid(dot + 1));
        }
    }
    if (album.GetPictureCount() > before) {
        album.SetCurrent(before, true);
        album.SetModifiedFlag(true);
        album.ApplyRatingFilter();
    }
    album.UpdateAllViews();
}

}  // namespace app
