#include "platform/qt/ViewWidget.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Keys.h"
#include "platform/gdi/BitmapImage.h"
#include "platform/qt/DeviceScrollBar.h"

namespace platform {

namespace {
// A hold is a press that stays within this many pixels of where it started.
constexpr int kHoldSlop = 4;
}  // namespace

int DeviceKeyFromQt(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Left:
            return kKeyLeft;
        case Qt::Key_Right:
            return kKeyRight;
        case Qt::Key_Up:
            return kKeyUp;
        case Qt::Key_Down:
            return kKeyDown;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Select:
            return kKeyReturn;
        case Qt::Key_Escape:
            return kKeyEscape;
        default:
            return 0;
    }
}

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent) {
    // Every repaint covers the whole client area from the back buffer: no background erase.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    holdTimer_.setSingleShot(true);
    connect(&holdTimer_, &QTimer::timeout, this, [this] {
        if (!stylusDown_) return;
        // Set before the handler runs, so that a release arriving while OnTapAndHold is still
        // busy, for instance in a menu's own event loop, is already swallowed.
        holdFired_ = true;
        OnTapAndHold(holdPoint_);
        emit activity();
    });
}

ViewWidget::~ViewWidget() = default;

int ViewWidget::ClientWidth() const {
    // isHidden() reads the bar's own state; isVisible() would also be false while the parent is
    // not shown yet, and the width would come out too large then. A width of 240 with a shown bar
    // of 15 gives 225.
    const int bar = scrollBar_ && !scrollBar_->isHidden() ? scrollBar_->width() : 0;
    return std::max(0, width() - bar);
}

int ViewWidget::BufferScale() const {
    // A fractional ratio draws at the next whole one, which the painter then reduces: sharper than
    // enlarging a buffer drawn at the lower one.
    const int scale = int(std::ceil(devicePixelRatioF() - 0.01));
    return std::clamp(scale, 1, Bitmap::kMaxScale);
}

bool ViewWidget::EnsureBuffer() {
    const int w = ClientWidth(), h = ClientHeight();
    if (w <= 0 || h <= 0) {
        buffer_.reset();
        return false;
    }
    const Bitmap* before = buffer_.get();
    // A buffer too large for the screen's ratio still draws, at scale 1, as on any screen.
    if (!EnsureBitmap(buffer_, w, h, BufferScale(), kBufferFormat)) EnsureBitmap(buffer_, w, h, 1, kBufferFormat);
    if (buffer_.get() != before) {
        dirty_ = true;
        dirtyBox_ = {};
    }
    return buffer_ != nullptr;
}

void ViewWidget::Invalidate() {
    dirty_ = true;
    dirtyBox_ = {};
    update();
}

void ViewWidget::InvalidateRect(const Rect& rect) {
    const Rect r = rect.Intersect(ClientRect());
    if (r.IsEmpty()) return;
    // Parts grow into one bounding box: {0,0,10,10} and {20,5,30,15} become {0,0,30,15}. When
    // everything is already scheduled, the box must stay empty, or the repaint would shrink to
    // this part.
    if (!dirty_) {
        dirtyBox_ = r;
    } else if (!dirtyBox_.IsEmpty()) {
        dirtyBox_ = {std::min(dirtyBox_.left, r.left), std::min(dirtyBox_.top, r.top),
                     std::max(dirtyBox_.right, r.right), std::max(dirtyBox_.bottom, r.bottom)};
    }
    dirty_ = true;
    update(r.left, r.top, r.Width(), r.Height());
}

void ViewWidget::ScrollWindow(int dy) {
    if (dy == 0) return;
    const int h = ClientHeight();
    if (!buffer_ || buffer_->Height() != h || std::abs(dy) >= h) {
        Invalidate();
        return;
    }
    if (dirty_ && dirtyBox_.IsEmpty()) {
        // All of it is to be drawn anyway.
        return;
    }
    // The buffer's own pixels move: dy points are dy x scale rows.
    uint8_t* bits = buffer_->Bits();
    const size_t stride = buffer_->Stride();
    const size_t k = size_t(buffer_->Scale());
    const size_t moved = size_t(h - std::abs(dy)) * k * stride;
    if (dy < 0)
        std::memmove(bits, bits + size_t(-dy) * k * stride, moved);
    else
        std::memmove(bits + size_t(dy) * k * stride, bits, moved);
    // What was scheduled moves with the pixels; the rows the move uncovered join it.
    const Rect pending = dirty_ ? dirtyBox_.Offset(0, dy) : Rect{};
    dirty_ = false;
    dirtyBox_ = {};
    const int w = ClientWidth();
    // The screen's pixels move as the buffer's did; only the uncovered rows are painted again. At a
    // ratio the buffer does not match, the screen's rows would not move by whole buffer rows: all of
    // it is shown again from the moved buffer instead.
    if (devicePixelRatioF() == qreal(k))
        scroll(0, dy, QRect(0, 0, w, h));
    else
        update(0, 0, w, h);
    InvalidateRect(dy < 0 ? Rect{0, h + dy, w, h} : Rect{0, 0, w, dy});
    if (!pending.IsEmpty()) InvalidateRect(pending);
}

void ViewWidget::UpdateWindow() {
    dirty_ = true;
    dirtyBox_ = {};
    repaint();
}

void ViewWidget::UpdateInvalid() {
    if (!dirty_) return;
    // Only the scheduled part goes to the screen: after a scroll the rest is there already, moved.
    if (dirtyBox_.IsEmpty())
        repaint();
    else
        repaint(dirtyBox_.left, dirtyBox_.top, dirtyBox_.Width(), dirtyBox_.Height());
}

// Leaves dirty_ as it is, so with nothing scheduled paintEvent copies the buffer and skips OnDraw.
void ViewWidget::ShowBuffer() {
    repaint();
}

// Needs a buffer: both callers go through EnsureBuffer first. A scheduled box that lies outside
// the client area, as after shrinking, turns into a full repaint.
void ViewWidget::Render() {
    paintBox_ = dirty_ && !dirtyBox_.IsEmpty() ? dirtyBox_.Intersect(ClientRect()) : ClientRect();
    if (paintBox_.IsEmpty()) paintBox_ = ClientRect();
    // Cleared before OnDraw, so that an invalidation made while drawing in paintEvent stays for
    // the next paint.
    dirty_ = false;
    dirtyBox_ = {};
    OnDraw(*buffer_);
    paintBox_ = ClientRect();
}

void ViewWidget::RenderNow() {
    if (EnsureBuffer()) Render();
    dirty_ = false;
}

DeviceScrollBar* ViewWidget::MakeVerticalScrollBar() {
    if (!scrollBar_) {
        scrollBar_ = new DeviceScrollBar(this);
        scrollBar_->hide();
    }
    return scrollBar_;
}

void ViewWidget::ShowVerticalScrollBar(bool show) {
    if (!scrollBar_ || scrollBar_->isHidden() == !show) return;
    scrollBar_->setVisible(show);
    scrollBar_->setGeometry(width() - scrollBar_->width(), 0, scrollBar_->width(), height());
    // The client width depends on the bar's state, so this comes after setVisible; subclasses then
    // lay out for the new width.
    Invalidate();
    OnSizeChanged();
}

void ViewWidget::paintEvent(QPaintEvent* event) {
    if (!EnsureBuffer()) return;
    if (dirty_) Render();
    // The buffer is shown as it is: an RGB32 image over the same memory, copied without conversion.
    // Only the part the window system asks for is put on the screen.
    QPainter painter(this);
    const QRect part = event->rect() & QRect(0, 0, buffer_->Width(), buffer_->Height());
    const int k = buffer_->Scale();
    if (devicePixelRatioF() != qreal(k)) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect pixels(part.x() * k, part.y() * k, part.width() * k, part.height() * k);
    painter.drawImage(part, WrapAsImage(static_cast<const Bitmap&>(*buffer_)), pixels);
    emit activity();
}

void ViewWidget::resizeEvent(QResizeEvent*) {
    if (scrollBar_) scrollBar_->setGeometry(width() - scrollBar_->width(), 0, scrollBar_->width(), height());
    dirty_ = true;
    dirtyBox_ = {};
    OnSizeChanged();
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit activity();
    if (event->button() == Qt::RightButton) {
        OnTapAndHold(p);
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    stylusDown_ = true;
    holdFired_ = false;
    // Must come before OnStylusDown, which may call RecognizeHold and start the timer; stopping it
    // afterwards would lose the hold. stylusDown_ is set earlier for the same reason, as
    // RecognizeHold does nothing without it.
    CancelHold();
    OnStylusDown(p);
}

void ViewWidget::RecognizeHold(QPoint p) {
    if (!stylusDown_) return;
    holdPoint_ = p;
    holdTimer_.start(QGuiApplication::styleHints()->mousePressAndHoldInterval());
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!stylusDown_) return;  // the device only reports moves while the stylus touches
    const QPoint p = event->position().toPoint();
    // Horizontal and vertical distance are added: 2 right and 2 down is 4 and keeps the hold, 3
    // and 2 is 5 and ends it. Moving back does not restart the timer.
    if (holdTimer_.isActive() && (p - holdPoint_).manhattanLength() > kHoldSlop) CancelHold();
    if (holdFired_) return;
    OnStylusMove(p);
    emit activity();
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !stylusDown_) return;
    stylusDown_ = false;
    CancelHold();
    emit activity();
    // After a tap-and-hold the menu has taken the gesture; the release belongs to it.
    if (holdFired_) return;
    OnStylusUp(event->position().toPoint());
}

void ViewWidget::CancelHold() {
    holdTimer_.stop();
}

void ViewWidget::keyPressEvent(QKeyEvent* event) {
    const int key = DeviceKeyFromQt(event->key());
    emit activity();
    // Unmapped keys have code 0 and never reach OnKeyDown; they take Qt's default path like the
    // unhandled ones.
    if (key != 0 && OnKeyDown(key)) return;
    QWidget::keyPressEvent(event);
}

void ViewWidget::SetTimer(int id, int milliseconds) {
    // The lookup creates an empty entry for a new identifier. An existing timer is stopped and
    // started again by start(), and may get another Qt timer number, which is why timerEvent
    // compares timerId() afresh.
    auto& timer = timers_[id];
    if (!timer) timer = std::make_unique<QBasicTimer>();
    timer->start(milliseconds, Qt::PreciseTimer, this);
}

void ViewWidget::KillTimer(int id) {
    auto it = timers_.find(id);
    if (it != timers_.end()) {
        it->second->stop();
        timers_.erase(it);
    }
}

bool ViewWidget::HasTimer(int id) const {
    return timers_.count(id) != 0;
}

void ViewWidget::timerEvent(QTimerEvent* event) {
    for (auto& [id, timer] : timers_) {
        if (timer->timerId() == event->timerId()) {
            const int which = id;  // OnTimer may kill the timer and so the map entry
            OnTimer(which);
            emit activity();
            // Leaves the loop at once: after OnTimer the map may have changed and the iterator may
            // be invalid.
            return;
        }
    }
    QWidget::timerEvent(event);
}

}  // namespace platform
