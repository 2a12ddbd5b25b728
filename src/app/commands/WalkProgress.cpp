#include "app/commands/WalkProgress.h"

#include <QCoreApplication>
#include <QProgressDialog>

#include "app/startup/EndSignals.h"
#include "platform/Logging.h"
#include "res/Strings.h"

namespace app {

namespace {
constexpr int kWalkText = 62186;    // "Adding pictures: %1 folders, %2 pictures found."
constexpr int kCancelText = 61459;  // "Cancel"
constexpr int kEventsEveryMs = 50;
WalkProgress* g_current = nullptr;
}  // namespace

WalkProgress::WalkProgress(QWidget* owner, int showAfterMs)
    : m_owner(owner), m_showAfterMs(showAfterMs), m_outer(g_current) {
    m_clock.start();
    g_current = this;
}

WalkProgress::~WalkProgress() {
    g_current = m_outer;
    delete m_window;
}

WalkProgress* WalkProgress::Current() {
    return g_current;
}

void WalkProgress::Unreadable(const QString& folder, platform::ErrorCode, bool) {
    qCInfo(lcApp, "Add Directory: cannot read %s", qUtf8Printable(folder.isEmpty() ? QStringLiteral("\\") : folder));
}

bool WalkProgress::Continue(int folders, size_t pictures) {
    if (m_stopped || EndSignals::Arrived()) return false;
    const qint64 now = m_clock.elapsed();
    if (now < m_showAfterMs || (m_lastEvents >= 0 && now - m_lastEvents < kEventsEveryMs)) return true;
    m_lastEvents = now;
    if (!m_window) {
        m_window = new QProgressDialog(m_owner);
        m_window->setObjectName(QStringLiteral("walkProgress"));
        m_window->setWindowModality(Qt::ApplicationModal);
        m_window->setRange(0, 0);  // how far the walk has to go is not known
        m_window->setMinimumDuration(0);
        m_window->setAutoClose(false);
        m_window->setAutoReset(false);
        m_window->setCancelButtonText(res::LoadString(kCancelText));
        // The button, Escape and closing the window all stop the walk.
        QObject::connect(m_window, &QProgressDialog::canceled, m_window, [this] { m_stopped = true; });
        QObject::connect(m_window, &QDialog::rejected, m_window, [this] { m_stopped = true; });
        m_window->show();
    }
    m_window->setLabelText(res::LoadString(kWalkText).arg(folders).arg(pictures));
    // Input reaches only the window (it is modal); paints, timers and the end signal's wake-up run.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (EndSignals::Arrived()) m_stopped = true;
    return !m_stopped;
}

}  // namespace app
