/*
 * A fixed-size button that paints itself and emits its signal on the press, not on the release.
 * The pressed flag spans the whole signal call and selects the look that the paint code draws.
 */
#include "app/frame/PopupButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/frame/BarStyle.h"

namespace app {

CPopupButton::CPopupButton(const QString& caption, int childId, QWidget* parent)
    : QWidget(parent), caption_(caption), childId_(childId) {
    font_.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("sans-serif")});
    font_.setPixelSize(11);
    font_.setWeight(QFont::DemiBold);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    setFixedSize(sizeHint());
}

// The device's rectangle on the organizer bar was 41 x 19.
QSize CPopupButton::sizeHint() const {
    return QSize(41, 19);
}

void CPopupButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    // Both branches fill the whole rectangle, because the opaque paint attribute stops Qt from
    // erasing it first.
    if (pressed_) {
        p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        // A one-pixel pen draws one pixel past the given size, so the shrink keeps the right and
        // bottom edges visible.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        p.fillRect(r, ButtonFace());
    }
    p.setFont(font_);
    p.setPen(Qt::black);
    p.drawText(QRect(3, 2, r.width() - 3, r.height() - 2), Qt::AlignLeft | Qt::AlignTop, caption_);
    const int right = r.width();
    // Each row is two pixels wider than the last: at width 41 the tip is at x 34, y 7 and the base
    // runs from x 30 to 38 at y 11.
    for (int row = 0; row < 5; ++row) p.drawLine(right - 7 - row, 7 + row, right - 7 + row, 7 + row);
}

void CPopupButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    // Paints at once, before the slot runs; update() would only queue it.
    repaint();
    emit clicked(childId_);  // the menu is open until this returns
    pressed_ = false;
    update();
}

void CPopupButton::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
    update();
}

}  // namespace app
