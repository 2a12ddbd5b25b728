#include "dialogs/ResizeDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include "dialogs/HelpLink.h"
#include "platform/qt/dialog/DialogControls.h"
#include "res/dialogs/EditDialogTemplates.h"

namespace dialogs {

namespace {

constexpr int kWidthEdit = 1027, kWidthSpin = 1028, kHeightEdit = 1029, kHeightSpin = 1030;
constexpr int kCancel = 2;
constexpr int kPixels = 1018, kPercent = 1017, kAspect = 1019, kOriginal = 1039, kResampleList = 1032;

struct Preset {
    int id, width, height;
};
constexpr Preset kPresets[] = {{1036, 320, 240}, {1037, 640, 480}, {1038, 800, 600}};

bool ParseNumber(const QLineEdit* edit, int& value) {
    if (!edit) return false;
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    if (ok) value = v;
    return ok;
}

}  // namespace

CResizeDlg::CResizeDlg(QWidget* parent) : CDialog(res::ResizeDialogTemplate(), parent) {
    m_look = platform::DialogLook::Banded();
}

void CResizeDlg::SetOriginalSize(int width, int height) {
    m_fields.origWidth = width;
    m_fields.origHeight = height;
}

void CResizeDlg::OnInitDialog() {
    m_fields.keepAspect = true;
    m_fields.percent = false;
    // The picture's own size, even above 2000: written into the edits, not through the spins.
    m_fields.width = m_fields.origWidth;
    m_fields.height = m_fields.origHeight;
    if (auto* list = Item<QComboBox>(kResampleList)) list->setCurrentIndex(0);
    Write();
    if (QWidget* edit = GetDlgItem(kWidthEdit)) edit->setFocus();
}

void CResizeDlg::Write(int typing) {
    ++m_writing;
    if (auto* b = Item<QAbstractButton>(kPixels)) b->setChecked(!m_fields.percent);
    if (auto* b = Item<QAbstractButton>(kPercent)) b->setChecked(m_fields.percent);
    if (auto* b = Item<QAbstractButton>(kAspect)) b->setChecked(m_fields.keepAspect);
    const SizeRange w = WidthRange(m_fields), h = HeightRange(m_fields);
    // A spin writes its position into its edit when its range is set, so only a new range is set
    // (the unit changed: no edit is being typed in), and the numbers are written after it.
    for (auto [id, range] : {std::pair{kWidthSpin, w}, std::pair{kHeightSpin, h}})
        if (auto* spin = Item<platform::SpinArrows>(id);
            spin && (spin->Min() != range.min || spin->Max() != range.max))
            spin->SetRange(range.min, range.max);
    for (auto [id, value] : {std::pair{kWidthEdit, m_fields.width}, std::pair{kHeightEdit, m_fields.height}})
        if (auto* edit = Item<QLineEdit>(id); edit && id != typing) {
            const QString text = QString::number(value);
            if (edit->text() != text) edit->setText(text);
        }
    --m_writing;
}

void CResizeDlg::ReadQuietly() {
    ParseNumber(Item<QLineEdit>(kWidthEdit), m_fields.width);
    ParseNumber(Item<QLineEdit>(kHeightEdit), m_fields.height);
    if (auto* b = Item<QAbstractButton>(kAspect)) m_fields.keepAspect = b->isChecked();
}

bool CResizeDlg::ReadEdit(int id, int& value) {
    m_complaining = true;
    platform::DataExchange dx(*this, true);
    dx.Number(id, value);
    m_complaining = false;
    return !dx.Failed();
}

void CResizeDlg::OnChange(int id) {
    if (m_writing || (id != kWidthEdit && id != kHeightEdit)) return;
    ReadQuietly();
    if (id == kWidthEdit)
        WidthChanged(m_fields);
    else
        HeightChanged(m_fields);
    Write(id);
}

void CResizeDlg::OnKillFocus(int id) {
    // Nothing is checked while the dialog closes, nor when the focus goes to Cancel (a tap on it
    // gives it the focus first): Cancel with an emptied edit is no error.
    if (m_complaining || !IsRunning() || !Window()->isVisible() || (id != kWidthEdit && id != kHeightEdit) ||
        FocusedId() == kCancel)
        return;
    ReadQuietly();
    if (!ReadEdit(id, id == kWidthEdit ? m_fields.width : m_fields.height)) return;
    if (id == kWidthEdit)
        LeaveWidth(m_fields);
    else
        LeaveHeight(m_fields);
    Write();
}

bool CResizeDlg::OnCommand(int id) {
    // The unit marks are the dialog's own: the fields say which unit holds, whatever a click marked.
    if (id == kAspect) {
        ReadQuietly();
        AspectChanged(m_fields);
    } else if (id == kPixels) {
        ReadQuietly();
        ChoosePixels(m_fields);
    } else if (id == kPercent) {
        ReadQuietly();
        ChoosePercent(m_fields);
    } else if (id == kOriginal) {
        ApplyOriginal(m_fields);
    } else {
        const Preset* preset = nullptr;
        for (const Preset& p : kPresets)
            if (p.id == id) preset = &p;
        if (!preset) return false;
        if (auto* b = Item<QAbstractButton>(kAspect)) m_fields.keepAspect = b->isChecked();
        ApplyPreset(m_fields, preset->width, preset->height);
    }
    Write();
    return true;
}

void CResizeDlg::OnOK() {
    ReadQuietly();
    // Enter confirms while an edit still has the focus: it is read and pulled into range as losing
    // the focus would, so no side of 0 reaches the resampler.
    const int focused = FocusedId();
    ResizeEdit edit = ResizeEdit::None;
    if (focused == kWidthEdit || focused == kHeightEdit) {
        if (!ReadEdit(focused, focused == kWidthEdit ? m_fields.width : m_fields.height)) return;
        edit = focused == kWidthEdit ? ResizeEdit::Width : ResizeEdit::Height;
    } else {
        for (int id : {kWidthEdit, kHeightEdit})
            if (!ReadEdit(id, id == kWidthEdit ? m_fields.width : m_fields.height)) return;
    }
    ResultSize(m_fields, edit, m_newWidth, m_newHeight);
    Write();
    const auto* list = Item<QComboBox>(kResampleList);
    m_resampleType = list ? qMax(0, list->currentIndex()) : 0;
    EndDialog(1);
}

QString CResizeDlg::HelpAnchor() const {
    return HelpAnchorOfDialog(Template().resourceId);
}

}  // namespace dialogs
