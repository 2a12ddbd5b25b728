#pragma once

#include <QString>
#include <memory>

#include "platform/gdi/Bitmap.h"

class QFile;
class QImageReader;

namespace platform::shell {

// The frames of an animated GIF or WebP, one after another, each composed as it is shown (the
// reader applies the file's disposal rules), as 24-bit bitmaps.
class AnimationReader {
public:
    AnimationReader();
    ~AnimationReader();
    AnimationReader(const AnimationReader&) = delete;
    AnimationReader& operator=(const AnimationReader&) = delete;

    // False when the file cannot be read or holds a single frame.
    bool Open(const QString& devicePath);
    int FrameCount() const { return frameCount_; }
    // How many times the whole animation plays: 0 for ever.
    int Plays() const { return plays_; }
    // The next frame and how long it stays, in milliseconds (under 20 counts as 100, as browsers do);
    // null after the last frame or on a damaged one.
    std::unique_ptr<Bitmap> Next(int& delayMs);
    // Back to the first frame.
    bool Rewind();

private:
    QString path_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QImageReader> reader_;
    int frameCount_ = 0;
    int plays_ = 0;
};

// Delays under 20 ms are taken as 100 ms: files made for old browsers rely on it.
int ShownDelay(int fileDelayMs);

}  // namespace platform::shell
