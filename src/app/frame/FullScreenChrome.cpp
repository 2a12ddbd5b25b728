#include "app/frame/FullScreenChrome.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace app {

FullScreenChrome::FullScreenChrome(QWidget& window, ViewState views) : QObject(&window), m_window(window), m_views(std::move(views)) {
    m_stripTimer.setSingleShot(true);
    m_stripTimer.setInterval(kStripLingerMs);
    connect(&m_stripTimer, &QTimer::timeout, this, [this] { ShowStrip(false); });
    m_pointerTimer.setSingleShot(true);
    m_pointerTimer.setInterval(kPointerHideMs);
    connect(&m_pointerTimer, &QTimer::timeout, this, [this] {
        if (m_active) m_window.setCursor(Qt::BlankCursor);
    });
}

void FullScreenChrome::Enter() {
    if (!m_active) {
        m_active = true;
        m_stripShown = false;
        // Pointer moves over any of the window's children come here first.
        qApp->installEventFilter(this);
        m_pointerTimer.start();
    }
    // A view switched meanwhile brings its own tool bar: it goes too.
    if (m_bars)
        for (QWidget* bar : m_bars()) {
            if (!bar || bar->isHidden()) continue;
            bar->hide();
            m_hidden.emplace_back(bar);
        }
    if (m_views) m_views(true, m_stripShown);
}

void FullScreenChrome::Leave() {
    if (!m_active) return;
    m_active = false;
    qApp->removeEventFilter(this);
    m_stripTimer.stop();
    m_pointerTimer.stop();
    m_window.unsetCursor();
    for (const QPointer<QWidget>& bar : m_hidden)
        if (bar) bar->show();
    m_hidden.clear();
    m_stripShown = false;
    if (m_views) m_views(false, false);
}

bool FullScreenChrome::eventFilter(QObject* watched, QEvent* event) {
    if (m_active && event->type() == QEvent::MouseMove) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == &m_window || m_window.isAncestorOf(widget))) {
            const QPoint at = widget->mapTo(&m_window, static_cast<QMouseEvent*>(event)->position().toPoint());
            PointerMoved(at.y());
        }
    }
    return false;
}

void FullScreenChrome::PointerMoved(int y) {
    m_window.unsetCursor();
    m_pointerTimer.start();
    if (y >= m_window.height() - (m_stripShown ? kStripZone : kBottomEdge)) {
        m_stripTimer.stop();
        ShowStrip(true);
    } else if (m_stripShown && !m_stripTimer.isActive()) {
        m_stripTimer.start();
    }
}

void FullScreenChrome::ShowStrip(bool shown) {
    if (shown == m_stripShown || !m_active) return;
    m_stripShown = shown;
    if (m_views) m_views(true, shown);
}

}  // namespace app
