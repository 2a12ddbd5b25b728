#include "platform/qt/IdleDriver.h"

namespace platform {

IdleDriver::IdleDriver(Step step, QObject* parent) : QObject(parent), step_(std::move(step)) {
    // A 0-ms timer fires only once the event queue has been drained, so input always goes first.
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &IdleDriver::Slice);
}

void IdleDriver::Wake() {
    count_ = 0;
    if (!timer_.isActive()) timer_.start();
}

void IdleDriver::Slice() {
    if (!step_ || !step_(count_++)) timer_.stop();
}

bool IdleDriver::RunUntilIdle(long maxSlices) {
    for (long i = 0; i < maxSlices; ++i) {
        if (!step_ || !step_(count_++)) {
            timer_.stop();
            return true;
        }
    }
    return false;
}

}  // namespace platform
