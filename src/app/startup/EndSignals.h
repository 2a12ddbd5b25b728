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
    // Whether one came, already in the handler: long work on the interface thread that does not return
    // to the event loop polls this to stop, so the ending does not wait for it.
    static bool Arrived();

private:
    std::function<void()> m_onEnd;
    QSocketNotifier* m_notifier = nullptr;
    bool m_received = false;
};

}  // namespace app
