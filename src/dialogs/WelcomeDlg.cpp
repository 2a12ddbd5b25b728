#include "dialogs/WelcomeDlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>

#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "platform/qt/FileDrops.h"
#include "res/dialogs/DialogTemplates.h"

namespace {

// Each row: its picture button, its text label and the result it gives.
struct Row {
    int button, label, result;
};
constexpr Row kRows[] = {{1002, 1009, CWelcomeDlg::kNewAlbum},
                         {1003, 1010, CWelcomeDlg::kOpenAlbum},
                         {1004, 1011, CWelcomeDlg::kBrowseFolder},
                         {1005, 1013, CWelcomeDlg::kBrowseCards}};

constexpr int kCardButton = 1005, kCardLabel = 1013;

}  // namespace

CWelcomeDlg::CWelcomeDlg(QWidget* parent) : CDialog(res::WelcomeDialogTemplate(), parent) {
    m_look.text = QColor(0, 0, 255);
}

void CWelcomeDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(1007, m_alwaysShow);
}

void CWelcomeDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // A picture, folder or album dropped here opens as if it had been named on the command line.
    if (QDialog* window = Window()) {
        platform::FileDrops::Install(*window, [this](const QString& hostPath) {
            UpdateData(true);
            m_droppedPath = hostPath;
            EndDialog(kDropped);
        });
    }
    // No "Browse CF" where no card can be browsed.
    if (platform::Presentation::Current().Rules().cardItemsWithCards && !platform::fs::StorageCardPresent())
        for (int id : {kCardButton, kCardLabel})
            if (QWidget* w = GetDlgItem(id)) w->hide();
    // Shown checked every time, whatever the field held.
    if (auto* box = Item<QCheckBox>(1007)) box->setChecked(true);
    // Where the font's units leave a label over its picture, the label starts beside it instead.
    for (const Row& row : kRows) {
        QWidget* button = GetDlgItem(row.button);
        QWidget* label = GetDlgItem(row.label);
        if (!button || !label) continue;
        const int overlap = button->geometry().right() + 3 - label->x();
        if (overlap > 0) label->setGeometry(label->geometry().adjusted(overlap, 0, overlap, 0));
        // A text that wraps to more lines than the label holds (French, a large font) grows downward.
        label->resize(label->width(), qMax(label->height(), label->heightForWidth(label->width())));
    }
}

bool CWelcomeDlg::OnCommand(int id) {
    for (const Row& row : kRows) {
        if (id == row.button || id == row.label) {
            Choose(row.result, row.button, id == row.label);
            return true;
        }
    }
    return false;
}

// Escape and the close box leave the box as the user set it too: a screen left checked shows again.
void CWelcomeDlg::OnCancel() {
    UpdateData(true);
    EndDialog(kOpenAlbum);
}

void CWelcomeDlg::Choose(int result, int button, bool fromLabel) {
    UpdateData(true);
    if (fromLabel)
        if (QWidget* w = GetDlgItem(button)) w->setFocus(Qt::OtherFocusReason);
    EndDialog(result);
}
