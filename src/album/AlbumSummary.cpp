#include "album/AlbumSummary.h"

#include <QFile>

#include "album/AlbumArchive.h"

namespace {
// The title, the two other texts and the count come first; a longer head than this is no album's.
constexpr qint64 kHeadBytes = 1 << 20;
}  // namespace

bool ReadAlbumSummary(const std::string& hostPath, AlbumSummary& summary) {
    QFile file(QString::fromStdString(hostPath));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(kHeadBytes);
    AlbumArchive archive(reinterpret_cast<const uint8_t*>(head.constData()), size_t(head.size()));
    QString description, author;
    return archive.ReadText(summary.title) && archive.ReadText(description) && archive.ReadText(author) &&
           archive.ReadCount(summary.pictureCount);
}
