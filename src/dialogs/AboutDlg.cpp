#include "dialogs/AboutDlg.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>

#include "ProgramIdentity.h"
#include "dialogs/HelpLink.h"
#include "res/Strings.h"
#include "res/dialogs/EditDialogTemplates.h"

namespace dialogs {

namespace {
constexpr int kVersionLine = 1091;
constexpr int kVersionText = 61688;  // "Version %1"
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(res::AboutDialogTemplate(), parent) {
    m_look = platform::DialogLook::Banded();
}

// The version the build gives, the one --version prints.
void CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* label = Item<QLabel>(kVersionLine))
        label->setText(res::LoadString(kVersionText).arg(QStringLiteral(ORVANEL_VERSION)));
}

void CAboutDlg::OnDrawItem(int id, QPainter& painter, const QRect& rect) {
    if (id != res::kAboutLogoId) return;
    // The program's own icon; without one, its orange mark on white.
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull()) {
        icon.paint(&painter, rect);
        return;
    }
    painter.fillRect(rect, Qt::white);
    // The inset of 2 leaves a white border: a 32 x 32 rect gets a 28 x 28 orange square.
    painter.fillRect(rect.adjusted(2, 2, -2, -2), QColor(195, 125, 3));
}

QString CAboutDlg::HelpAnchor() const {
    return HelpAnchorOfDialog(Template().resourceId);
}

}  // namespace dialogs
