#include "views/PictureDrag.h"

#include <QDrag>
#include <QWidget>
#include <QUrl>
#include <string>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"

namespace {
QStringList& LastFiles() {
    static QStringList files;
    return files;
}
}  // namespace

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

std::vector<int> DraggedPictures(int count, int pressed, const std::function<bool(int)>& isSelected) {
    if (pressed < 0 || pressed >= count) return {};
    if (!isSelected(pressed)) return {pressed};
    std::vector<int> pictures;
    for (int i = 0; i < count; ++i)
        if (isSelected(i)) pictures.push_back(i);
    return pictures;
}

void DragPicturesOut(QWidget* source, const COvViewDoc& album, const std::vector<int>& pictures) {
    std::unique_ptr<QMimeData> data = PictureDragData(album, pictures);
    if (!data) return;
    QStringList& last = LastFiles();
    last.clear();
    for (const QUrl& url : data->urls()) last << url.toLocalFile();
    auto* drag = new QDrag(source);
    drag->setMimeData(data.release());
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

const QStringList& LastDraggedFiles() { return LastFiles(); }
