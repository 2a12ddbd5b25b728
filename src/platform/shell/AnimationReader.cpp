#include "platform/shell/AnimationReader.h"

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstring>

#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"

namespace platform::shell {

int ShownDelay(int fileDelayMs) {
    return fileDelayMs < 20 ? 100 : fileDelayMs;
}

AnimationReader::AnimationReader() = default;
AnimationReader::~AnimationReader() = default;

bool AnimationReader::Open(const QString& devicePath) {
    path_ = devicePath;
    if (!Rewind()) return false;
    frameCount_ = reader_->imageCount();
    // Qt: -1 loops for ever, n > 0 repeats n more times.
    const int loops = reader_->loopCount();
    plays_ = loops < 0 ? 0 : loops + 1;
    return reader_->supportsAnimation() && frameCount_ > 1;
}

bool AnimationReader::Rewind() {
    reader_.reset();
    file_.reset();
    std::string host;
    if (!fs::ToHostPath(path_, host)) return false;
    const int fd = fs::host::OpenPlainFile(host);
    if (fd < 0) return false;
    file_ = std::make_unique<QFile>();
    if (!file_->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    reader_ = std::make_unique<QImageReader>(file_.get());
    return reader_->canRead();
}

std::unique_ptr<Bitmap> AnimationReader::Next(int& delayMs) {
    if (!reader_) return nullptr;
    const QSize size = reader_->size();
    if (size.isValid() && (size.width() > 65535 || size.height() > 65535 ||
                           Bitmap::StrideFor(size_t(size.width())) * size_t(size.height()) > Bitmap::AllocationLimit()))
        return nullptr;
    QImage frame;
    if (!reader_->read(&frame) || frame.isNull()) return nullptr;
    delayMs = ShownDelay(reader_->nextImageDelay());
    frame = frame.convertToFormat(QImage::Format_BGR888);
    auto bitmap = Bitmap::Create(frame.width(), frame.height());
    if (!bitmap) return nullptr;
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(bitmap->Row(y), frame.constScanLine(y), size_t(frame.width()) * 3);
    return bitmap;
}

}  // namespace platform::shell
