#include "views/PictureDrag.h"

#include <QUrl>
#include <string>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

std::unique_ptr<QMimeData> PictureDragData(const COvViewDoc& album, const std::vector<int>& pictures) {
    QList<QUrl> urls;
    for (int index : pictures) {
        if (index < 0 || index >= album.GetPictureCount()) continue;
        std::string host;
        if (platform::fs::ToHostPath(album.GetPictures()[size_t(index)]->GetPath(), host))
            urls << QUrl::fromLocalFile(QString::fromStdString(host));
    }
    if (urls.isEmpty()) return nullptr;
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    return data;
}
