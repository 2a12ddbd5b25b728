#include "dialogs/BrightnessContrastDlg.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <algorithm>

#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "dialogs/HelpLink.h"
#include "res/dialogs/EditDialogTemplates.h"

namespace dialogs {

namespace {

constexpr int kBrightnessEdit = 1009, kContrastEdit = 1011;
constexpr int kBrightness = 1007, kContrast = 1008, kRed = 1004, kGreen = 1005, kBlue = 1006;
constexpr int kModifiedCaption = 1015, kOriginalCaption = 1014;
constexpr int kCancel = 1003;
// The previews share the left half of the device's 240-pixel screen.
constexpr int kPreviewColumn = 120;

// The QImage borrows the bitmap's memory instead of copying it, so the preview must stay alive
// during the call. The frame lies one pixel outside the picture: a 100-pixel-wide preview at x =
// 10 covers 10 ... 109, and its vertical lines fall on 9 and 110.
void DrawPreview(QPainter& painter, const platform::Bitmap* preview, QPoint at, QColor frame) {
    if (!preview) return;
    const QImage image(preview->Bits(), preview->Width(), preview->Height(), int(preview->Stride()),
                       QImage::Format_BGR888);
    painter.drawImage(at, image);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(at.x() - 1, at.y() - 1, preview->Width() + 1, preview->Height() + 1);
}

}  // namespace

CBrightnessContrastDlg::CBrightnessContrastDlg(QWidget* parent)
    : CDialog(res::BrightnessContrastDialogTemplate(), parent) {
    m_look = platform::DialogLook::Banded();
}

void CBrightnessContrastDlg::SetPicture(Image* image) {
    m_picture = image;
    ReleasePreviews();
    if (!image) return;
    const int side = int(float(kDevicePreviewSide) * DrawScale());
    m_originalPreview = MakePreview(*image->m_pixels, side);
    m_modifiedPreview = MakePreview(*image->m_pixels, side);
    if (!m_originalPreview || !m_modifiedPreview) ReleasePreviews();
}

int CBrightnessContrastDlg::PreviewColumn() const {
    return int(float(kPreviewColumn) * DrawScale());
}

QPoint CBrightnessContrastDlg::PreviewOrigin(int clientHeight) const {
    const int pw = m_modifiedPreview ? m_modifiedPreview->Width() : 0;
    const int ph = m_modifiedPreview ? m_modifiedPreview->Height() : 0;
    return {(PreviewColumn() - pw) / 2, (clientHeight / 2 - ph) / 2};
}

void CBrightnessContrastDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Position(kBrightness, m_brightness);
    dx.Position(kContrast, m_contrast);
    dx.Position(kRed, m_red);
    dx.Position(kGreen, m_green);
    dx.Position(kBlue, m_blue);
}

void CBrightnessContrastDlg::OnInitDialog() {
    for (int id : {kBrightness, kContrast, kRed, kGreen, kBlue}) {
        auto* slider = Item<QSlider>(id);
        if (!slider) continue;
        const int range = id == kBrightness || id == kContrast ? 100 : 255;
        slider->setRange(-range, range);
        slider->setPageStep(id == kBrightness || id == kContrast ? 10 : 25);
        slider->setTickPosition(QSlider::NoTicks);
        if (slider->orientation() == Qt::Vertical) {
            // The minimum at the top: moving a colour up gives a negative shift, which adds colour.
            slider->setInvertedAppearance(true);
            slider->setInvertedControls(true);
        }
    }
    // The edits take a sign and up to three digits; their change handler keeps them within range.
    for (int id : {kBrightnessEdit, kContrastEdit})
        if (auto* edit = Item<QLineEdit>(id))
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,3}")), edit));
    m_brightness = m_contrast = m_red = m_green = m_blue = 0;
    CDialog::OnInitDialog();
    ShowValues();
    if (Window()) Layout(Window()->width(), Window()->height());
}

// An edit that reads as the value already is left as typed ("05", "-0").
void CBrightnessContrastDlg::ShowValues() {
    for (auto [id, value] : {std::pair{kBrightnessEdit, m_brightness}, std::pair{kContrastEdit, m_contrast}})
        if (auto* edit = Item<QLineEdit>(id)) {
            bool ok = false;
            if (edit->text().toInt(&ok) != value || !ok) edit->setText(QString::number(value));
        }
}

// A number typed into an edit moves its slider (pulled into the slider's range), which then drives
// the preview as a drag does; a text that is no number yet ("", "-") waits for the next key.
void CBrightnessContrastDlg::EditChanged(int editId, int sliderId) {
    auto* edit = Item<QLineEdit>(editId);
    auto* slider = Item<QSlider>(sliderId);
    if (!edit || !slider) return;
    bool ok = false;
    const int typed = edit->text().toInt(&ok);
    if (ok) slider->setValue(std::clamp(typed, slider->minimum(), slider->maximum()));
}

void CBrightnessContrastDlg::OnKillFocus(int id) {
    // What was left in an edit shows the slider's value again (a clamped or unfinished number).
    if (id == kBrightnessEdit || id == kContrastEdit) ShowValues();
}

void CBrightnessContrastDlg::OnChange(int id) {
    if (id == kBrightnessEdit) return EditChanged(kBrightnessEdit, kBrightness);
    if (id == kContrastEdit) return EditChanged(kContrastEdit, kContrast);
    if (id != kBrightness && id != kContrast && id != kRed && id != kGreen && id != kBlue) return;
    UpdateData(true);
    ShowValues();
    if (m_originalPreview && m_modifiedPreview)
        ComputeModifiedPreview(*m_originalPreview, *m_modifiedPreview, Settings());
    InvalidateItem(res::kDialogCanvasId);
}

bool CBrightnessContrastDlg::OnCommand(int id) {
    // This button has its own id, so it is routed to OnCancel by hand.
    if (id != kCancel) return false;
    OnCancel();
    return true;
}

void CBrightnessContrastDlg::OnOK() {
    // The positions once more: a key may have moved a slider since the last notification.
    UpdateData(true);
    ReleasePreviews();
    EndDialog(1);
}

void CBrightnessContrastDlg::OnCancel() {
    ReleasePreviews();
    EndDialog(0);
}

void CBrightnessContrastDlg::ReleasePreviews() {
    m_originalPreview.reset();
    m_modifiedPreview.reset();
}

void CBrightnessContrastDlg::OnSize(int width, int height) {
    Layout(width, height);
}

void CBrightnessContrastDlg::Layout(int width, int height) {
    if (QWidget* canvas = GetDlgItem(res::kDialogCanvasId)) canvas->setGeometry(0, 0, width, height);
    const int ph = m_modifiedPreview ? m_modifiedPreview->Height() : 0;
    const QPoint at = PreviewOrigin(height);
    const int captionHeight = int(15.0f * DrawScale());
    if (QWidget* c = GetDlgItem(kModifiedCaption)) c->setGeometry(0, at.y() + ph + 5, PreviewColumn(), captionHeight);
    if (QWidget* c = GetDlgItem(kOriginalCaption))
        c->setGeometry(0, height / 2 + at.y() + ph + 5, PreviewColumn(), captionHeight);
}

void CBrightnessContrastDlg::OnDrawItem(int id, QPainter& painter, const QRect& rect) {
    if (id != res::kDialogCanvasId) return;
    const QPoint at = PreviewOrigin(rect.height());
    DrawPreview(painter, m_modifiedPreview.get(), at, QColor(255, 130, 70));
    DrawPreview(painter, m_originalPreview.get(), at + QPoint(0, rect.height() / 2), QColor(100, 100, 100));
}

QString CBrightnessContrastDlg::HelpAnchor() const {
    return HelpAnchorOfDialog(Template().resourceId);
}

}  // namespace dialogs
