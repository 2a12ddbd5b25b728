/*
 * Gives the dialog its banded look, paints the logo item on request and looks up its help anchor
 * from the template's resource id.
 */
#include "dialogs/AboutDlg.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

#include "dialogs/HelpLink.h"
#include "res/dialogs/EditDialogTemplates.h"

namespace dialogs {

CAboutDlg::CAboutDlg(QWidget* parent) : CDialog(res::AboutDialogTemplate(), parent) {
    m_look = platform::DialogLook::Banded();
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
