#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gdi/Bitmap.h"

class Image;

namespace platform::shell {
class AnimationReader;
}

// Plays an animated picture in place: the record's held picture becomes each frame in turn, at the
// held size, for as long as the file asks (its delays and its loop count). Frames are kept once
// decoded while together they stay under a bound; past it they are decoded one by one as they come.
// An edit stops it: the edit works on the frame shown.
class AnimationPlayer : public QObject {
public:
    static constexpr size_t kKeptFramesBound = size_t(256) << 20;

    AnimationPlayer();
    ~AnimationPlayer() override;

    // Starts on `picture` when it is decoded, unedited and animated; `shown` is called after each new
    // frame is in place (to repaint). Playing it already, it goes on.
    void Play(Image& picture, std::function<void()> shown);
    void Stop();
    // Stops and keeps the frame shown until the picture is decoded again.
    void End();
    bool Playing() const { return picture_ != nullptr; }
    const Image* Picture() const { return picture_; }

private:
    void Tick();
    // The frame after the one shown, at the held size; null when there is none to show.
    std::unique_ptr<platform::Bitmap> NextFrame(int& delayMs);

    Image* picture_ = nullptr;
    // An animation that played its loops, or was stopped by an edit, stays on the frame it shows until
    // its picture is decoded anew (a reload).
    const Image* ended_ = nullptr;
    uint64_t endedSerial_ = 0;
    std::function<void()> shown_;
    std::unique_ptr<platform::shell::AnimationReader> reader_;
    struct Frame {
        std::unique_ptr<platform::Bitmap> bitmap;
        int delayMs;
    };
    std::vector<Frame> kept_;
    size_t keptBytes_ = 0;
    bool keeping_ = true;     // every frame so far was kept
    bool allKept_ = false;    // the whole animation is in kept_
    int frame_ = 0;           // the frame shown
    int playsDone_ = 0;
    int width_ = 0, height_ = 0;
    QTimer timer_;
};
