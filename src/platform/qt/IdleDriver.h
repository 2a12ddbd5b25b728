#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

// Runs the application's idle step the way the device's message loop did: one slice at a time while
// nothing else is waiting, counting the rounds since the last input. After a slice answers false the
// driver sleeps until Wake() (input, a timer, a repaint) so an idle program uses no processor.
class IdleDriver : public QObject {
    Q_OBJECT
public:
    // Gets the number of slices run since the last wake-up; returns true to be called again.
    using Step = std::function<bool(long count)>;

    explicit IdleDriver(Step step, QObject* parent = nullptr);

    void Wake();
    bool IsSleeping() const { return !timer_.isActive(); }
    // Runs slices until one answers false or `maxSlices` ran; for scripted waits and tests.
    // Returns true when the work is done.
    bool RunUntilIdle(long maxSlices = 1000000);

private:
    void Slice();

    Step step_;
    QTimer timer_;
    long count_ = 0;
};

}  // namespace platform
