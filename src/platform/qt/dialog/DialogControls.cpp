/*
 * Draws the special dialog controls and handles their input. In SpinArrows, clicks and the buddy's
 * Up and Down keys go through Step to SetPosition, which clamps the value, writes the buddy's text
 * and reports a change. WrapCheckBox keeps its unwrapped text so that each resize can break it
 * afresh. PictureArea leaves its drawing to a function supplied from outside and reports left
 * clicks.
 */
#include "platform/qt/dialog/DialogControls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace platform {

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the label cancels the click, as with a push button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

namespace {

// Breaks text at spaces (or inside a word too long for a line) so that each line fits `width`.
QString Wrap(const QString& text, const QFontMetrics& fm, int width) {
    // Without a usable width the text stays as it is; a later resize wraps it.
    if (width <= 0) return text;
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The joined line is measured whole, so the space and any kerning count. Runs of spaces
        // have already shrunk to one.
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= width || line.isEmpty()) {
            line = candidate;
        } else {
            lines << line;
            line = word;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

void WrapCheckBox::SetWrappedText(const QString& text) {
    full_ = text;
    QStyleOptionButton option;
    initStyleOption(&option);
    // What is left for the text: a box 120 wide with an indicator of 13 and a spacing of 6 leaves
    // 120 - 19 - 2 = 99 pixels.
    const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this) +
                          style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    setText(Wrap(text, fontMetrics(), width() - indicator - 2));
}

void WrapCheckBox::resizeEvent(QResizeEvent* event) {
    QCheckBox::resizeEvent(event);
    // An empty `full_` means the text came through plain setText and must not be overwritten.
    if (!full_.isEmpty()) SetWrappedText(full_);
}

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::SetBitmaps(const QPixmap& normal, const QPixmap& focused) {
    normal_ = normal;
    focused_ = focused;
    // The size is in device-independent pixels, so a high-density bitmap does not enlarge the
    // button. A null bitmap leaves the size alone.
    if (!normal_.isNull()) resize(normal_.deviceIndependentSize().toSize());
    update();
}

QSize PictureButton::sizeHint() const {
    return normal_.isNull() ? QSize(16, 16) : normal_.deviceIndependentSize().toSize();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // No pictures for the pressed or disabled states: the normal one serves.
    const QPixmap& shown = hasFocus() && !focused_.isNull() ? focused_ : normal_;
    if (!shown.isNull()) painter.drawPixmap(0, 0, shown);
}

SpinArrows::SpinArrows(QWidget* parent) : QWidget(parent) {
    // Clicking the arrows leaves the focus in the buddy, so its keys keep working.
    setFocusPolicy(Qt::NoFocus);
}

void SpinArrows::SetRange(int min, int max) {
    // Limits given in reverse are swapped: (10, 0) becomes 0 to 10. A position of 50 is then
    // pulled to 10 and reported.
    min_ = qMin(min, max);
    max_ = qMax(min, max);
    SetPosition(pos_);
}

void SpinArrows::SetPosition(int pos) {
    const int clamped = qBound(min_, pos, max_);
    const bool changed = clamped != pos_;
    pos_ = clamped;
    // The buddy is written even if the position did not change: at 100 of 100 with 150 typed, a
    // step up clamps back to 100 and corrects the text without a signal.
    if (buddy_) {
        const QString text = QString::number(pos_);
        if (buddy_->text() != text) buddy_->setText(text);
    }
    update();
    // Emitted last, so that receivers see the new position and the new text.
    if (changed) emit positionChanged(pos_);
}

void SpinArrows::SetBuddy(QLineEdit* buddy) {
    if (buddy_) buddy_->removeEventFilter(this);
    // The buddy's text stays as it is until the next SetPosition. Null detaches the arrows.
    buddy_ = buddy;
    if (buddy_) buddy_->installEventFilter(this);
}

void SpinArrows::Step(int delta) {
    int from = pos_;
    if (buddy_) {
        bool ok = false;
        // Typed text does not update `pos_`, so the step starts from what the edit shows: with 20
        // typed over 5, up gives 21. Unreadable text falls back to `pos_`.
        const int shown = buddy_->text().toInt(&ok);
        if (ok) from = shown;
    }
    SetPosition(from + delta);
}

void SpinArrows::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int half = height() / 2;
    // The lower arrow takes the odd pixel: a height of 21 splits into 10 and 11. mousePressEvent
    // divides at the same line.
    const QRect up(0, 0, width(), half), down(0, half, width(), height() - half);
    const QPalette& pal = palette();
    for (const QRect& r : {up, down}) {
        painter.fillRect(r, pal.button());
        painter.setPen(pal.mid().color());
        // An outline drawn with a pen reaches one pixel past the rectangle's right and bottom,
        // hence the smaller one.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? pal.buttonText() : pal.mid());
    const int w = qMax(2, width() / 4), hgt = qMax(2, half / 4);
    const QPointF cu = QRectF(up).center(), cd = QRectF(down).center();
    const QPointF tu[] = {{cu.x() - w, cu.y() + hgt}, {cu.x() + w, cu.y() + hgt}, {cu.x(), cu.y() - hgt}};
    const QPointF td[] = {{cd.x() - w, cd.y() - hgt}, {cd.x() + w, cd.y() - hgt}, {cd.x(), cd.y() + hgt}};
    painter.drawPolygon(tu, 3);
    painter.drawPolygon(td, 3);
}

void SpinArrows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    Step(event->position().y() < height() / 2 ? 1 : -1);
}

bool SpinArrows::eventFilter(QObject* watched, QEvent* event) {
    // The type first: the buddy may be half destroyed when its last events arrive.
    if (event->type() == QEvent::KeyPress && watched == buddy_ && isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // The key is used up here, so the edit does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PictureArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (paint_) paint_(painter, rect());
}

void PictureArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) emit clicked(event->position().toPoint());
}

}  // namespace platform
