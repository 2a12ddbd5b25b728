#include "app/frame/StatusLineView.h"

#include <QLocale>
#include <cmath>

#include "album/OvViewDoc.h"
#include "app/frame/StatusLine.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "res/Strings.h"
#include "views/PictureSizeText.h"

namespace app {

namespace {

constexpr int kOfCount = 62639;  // "%1 of %2"
constexpr int kOfShown = 63237;  // "%1 of %2 (%3 in the album)"
constexpr int kNoneShown = 63238;
const QString kDot = QStringLiteral(" \u00b7 ");

QLocale ProgramLocale() {
    return QLocale(res::CurrentLanguage() == res::Language::French ? QLocale::French : QLocale::English);
}

}  // namespace

QString PictureStatusText(const COvViewDoc& album) {
    const int count = album.GetPictureCount();
    const int current = album.m_current;
    const bool filtered = album.MinRating() > 0;
    if (filtered && count == 0) return res::LoadString(kNoneShown).arg(album.MinRating()).arg(album.AlbumPictureCount());
    if (current < 0 || current >= count) return QString();
    const Image& picture = *album.GetPictures()[size_t(current)];
    const QLocale locale = ProgramLocale();
    const QString position = filtered ? res::LoadString(kOfShown).arg(current + 1).arg(count).arg(album.AlbumPictureCount())
                                      : res::LoadString(kOfCount).arg(current + 1).arg(count);
    QStringList parts{position, picture.GetName()};
    if (const PixelBuffer* px = &album.ShownPixels(picture); px->width > 0) {
        parts << QStringLiteral("%1 \u00d7 %2").arg(FileWidth(*px)).arg(FileHeight(*px));
        if (picture.m_fileSize > 0)
            parts << locale.formattedDataSize(qint64(picture.m_fileSize), 1, QLocale::DataSizeSIFormat);
        parts << QStringLiteral("%1 %").arg(DrawnZoomPercent(*px, album.m_zoomFactor));
    } else if (picture.m_fileSize > 0) {
        parts << locale.formattedDataSize(qint64(picture.m_fileSize), 1, QLocale::DataSizeSIFormat);
    }
    return parts.join(kDot);
}

StatusLineView::StatusLineView(COvViewDoc& album, StatusLine& line) : m_album(album), m_line(line) {
    m_album.AddView(this);
}

StatusLineView::~StatusLineView() {
    m_album.RemoveView(this);
}

void StatusLineView::OnUpdate(CDocumentView*) {
    m_line.SetText(PictureStatusText(m_album));
}

}  // namespace app
