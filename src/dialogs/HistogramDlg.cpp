#include "dialogs/HistogramDlg.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "res/dialogs/EditDialogTemplates.h"

namespace dialogs {

namespace {

constexpr int kChannelList = 1040, kMeanText = 1041, kMedianText = 1042;
constexpr int kBarsTop = 90, kBarsWidth = 204;
constexpr int kTextBottom = 52;  // dialog units: the Median line's end

void SetText(QLabel* label, const QString& text) {
    if (label && label->text() != text) label->setText(text);
}

}  // namespace

CHistogramDlg::CHistogramDlg(QWidget* parent) : CDialog(res::HistogramDialogTemplate(), parent) {
    m_look = platform::DialogLook::Banded();
}

void CHistogramDlg::ComputeHistogram() {
    m_histogram = Histogram();
    m_barHeights = {};
    // The leading :: picks the free function, as the bare name would find this method. The pixel
    // buffer is read only after that call succeeds; otherwise pixels is 0, which BarUnit turns
    // into a unit of 1.
    const bool computed = m_picture && ::ComputeHistogram(*m_picture, m_histogram);
    const int64_t pixels = computed ? int64_t(m_picture->m_pixels->width) * m_picture->m_pixels->height : 0;
    for (size_t c = 0; c < 4; ++c) {
        m_barHeights[c] = MakeBarHeights(m_histogram.counts[c], pixels);
        m_barBitmaps[c] = platform::Bitmap::Create(kBarBins, kBarRows);
        if (m_barBitmaps[c]) DrawBars(*m_barBitmaps[c], m_barHeights[c], HistogramChannel(c));
    }
    InvalidateItem(res::kDialogCanvasId);
}

void CHistogramDlg::OnInitDialog() {
    m_channel = kHistLuminance;
    // The rows of the list stand in the order of the channel numbers, so an index serves as a
    // channel and back.
    if (auto* list = Item<QComboBox>(kChannelList)) list->setCurrentIndex(m_channel);
    ComputeHistogram();
    ShowStatistics();
    if (Window()) OnSize(Window()->width(), Window()->height());
}

void CHistogramDlg::ShowStatistics() {
    const size_t c = size_t(m_channel);
    SetText(Item<QLabel>(kMeanText), MeanText(m_histogram.mean[c]));
    SetText(Item<QLabel>(kMedianText), MedianText(m_histogram.median[c]));
}

void CHistogramDlg::OnChange(int id) {
    if (id != kChannelList) return;
    const auto* list = Item<QComboBox>(kChannelList);
    // The index is -1 when nothing is selected. The check keeps m_channel within 0 to 3, as it
    // indexes the four-element arrays unchecked elsewhere.
    if (!list || list->currentIndex() < 0 || list->currentIndex() > 3) return;
    m_channel = list->currentIndex();
    ShowStatistics();
    InvalidateItem(res::kDialogCanvasId);
}

void CHistogramDlg::OnSize(int width, int height) {
    if (QWidget* canvas = GetDlgItem(res::kDialogCanvasId)) canvas->setGeometry(0, 0, width, height);
}

void CHistogramDlg::OnDrawItem(int id, QPainter& painter, const QRect& rect) {
    if (id != res::kDialogCanvasId) return;
    const platform::Bitmap* bars = m_barBitmaps[size_t(m_channel)].get();
    // Larger at a desktop's natural size: every pixel of the bars becomes a square of pixels, so they
    // stay sharp; they stand below the last line of text.
    const float scale = DrawScale();
    const int x = (rect.width() - int(float(kBarsWidth) * scale)) / 2;
    const int top = scale > 1.0f ? Units().Y(kTextBottom) + 4 : kBarsTop;
    // The bars and their frames are drawn off screen and copied at once.
    auto strip = platform::Bitmap::Create(kBarsWidth + 4, kBarRows + 4);
    if (!strip || !bars) return;
    StretchBars(*strip, 2, 2, kBarsWidth, *bars, m_barHeights[size_t(m_channel)]);
    QImage image(strip->Bits(), strip->Width(), strip->Height(), int(strip->Stride()), QImage::Format_BGR888);
    {
        // Frame corners in the strip's coordinates: the bars start at (2, 2), that is (x, 90).
        QPainter p(&image);
        const int l = 1, t = 1, r = kBarsWidth + 2, b = kBarRows + 2;
        p.setPen(Qt::black);
        p.drawLine(l, b, l, t);
        p.drawLine(l, t, r, t);
        p.setPen(QColor(196, 196, 196));
        p.drawLine(r, t, r, b);
        p.drawLine(r, b, l, b);
        p.setPen(QColor(195, 125, 3));
        p.drawRect(0, 0, r + 1, b + 1);
    }
    painter.save();
    painter.translate(x, top);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(-2, -2, image);
    painter.restore();
}

}  // namespace dialogs
