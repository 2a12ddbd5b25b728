#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace app {

// SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C in a terminal) end the program as Exit
// does, without questions: the handler only wakes the event loop, where `onEnd` runs.
class EndSignals : public QObject {
public:
    explicit EndSignals(std::function<void()> onEnd);
    ~EndSignals() override;
    // Whether one of the signals came.
    bool Received() const { return m_received; }

private:
    std::function<void()> m_onEnd;
    QSocketNotifier* m_notifier = nullptr;
    bool m_received = false;
};

}  // namespace app
