/*
 * Forwards accept, reject, keys and size changes to the CDialog it holds by reference, and paints
 * that dialog's look, so the dialog must outlive the window.
 */
#include "platform/qt/dialog/DialogWindow.h"

#include <QKeyEvent>
#include <QPainter>

#include "platform/qt/dialog/Dialog.h"

namespace platform {

DialogWindow::DialogWindow(CDialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {}

// QDialog::accept() is not called, so this by itself neither hides the window nor sets its result;
// reject() works the same way.
void DialogWindow::accept() {
    dialog_.Confirm();
}

void DialogWindow::reject() {
    dialog_.Cancel();
}

void DialogWindow::paintEvent(QPaintEvent*) {
    const DialogLook& look = dialog_.m_look;
    QPainter painter(this);
    // The body goes first because the band is painted over its top.
    if (look.body.isValid()) painter.fillRect(rect(), look.body);
    if (look.bandHeight > 0) painter.fillRect(QRect(0, 0, width(), look.bandHeight), look.band);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            dialog_.Cancel();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            dialog_.Confirm();
            return;
        case Qt::Key_F1:
            dialog_.Help();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void DialogWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    dialog_.OnSize(width(), height());
}

}  // namespace platform
