#include "platform/shell/PictureLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QColorSpace>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/LastError.h"
#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"

namespace platform::shell {

namespace {

constexpr int kMaxSide = 65535;

bool FitsBitmap(const QSize& size) {
    return size.width() <= kMaxSide && size.height() <= kMaxSide &&
           Bitmap::StrideFor(size_t(size.width())) * size_t(size.height()) <= Bitmap::AllocationLimit();
}

// Qt's limit is in megabytes and applies to the image as decoded, up to 4 bytes a pixel where ours
// holds 3: scaled so that nothing our bitmap could hold is refused.
int QtAllocationLimitMb() {
    const size_t mb = Bitmap::AllocationLimit() / (1024 * 1024) * 4 / 3 + 1;
    return int(std::min<size_t>(mb, size_t(1) << 20));
}

// One attempt with one reader: by content when `format` is empty. Null with the reason in LastError.
QImage Read(QFile& file, const QByteArray& format, int* frameCount) {
    QImageReader reader(&file, format);
    // Shown as the file says it should be: turned and mirrored by its orientation.
    reader.setAutoTransform(true);
    QImageReader::setAllocationLimit(QtAllocationLimitMb());
    const QSize size = reader.size();
    if (size.isValid() && !FitsBitmap(size)) {
        SetLastError(ErrorCode::NotEnoughMemory);
        return QImage();
    }
    QImage image = reader.read();
    if (frameCount) *frameCount = reader.supportsAnimation() ? std::max(1, reader.imageCount()) : 1;
    if (image.isNull()) {
        SetLastError(ErrorCode::InvalidParameter);
        return QImage();
    }
    if (!FitsBitmap(image.size())) {
        SetLastError(ErrorCode::NotEnoughMemory);
        return QImage();
    }
    return image;
}

}  // namespace

std::unique_ptr<Bitmap> LoadImageFile(const QString& devicePath, QByteArray* icc, int* frameCount) {
    if (icc) icc->clear();
    if (frameCount) *frameCount = 1;
    std::string host;
    if (!fs::ToHostPath(devicePath, host)) {
        SetLastError(ErrorCode::PathNotFound);
        return nullptr;
    }
    const int fd = fs::host::OpenPlainFile(host);
    if (fd < 0) return nullptr;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        SetLastError(ErrorCode::AccessDenied);
        return nullptr;
    }
    QImage image = Read(file, QByteArray(), frameCount);
    // A format without a signature (TGA) may be taken for another one; its extension then decides.
    const QByteArray suffix = QFileInfo(fs::NameOf(devicePath)).suffix().toLower().toLatin1();
    if (image.isNull() && LastError() != ErrorCode::NotEnoughMemory && !suffix.isEmpty() && file.seek(0))
        image = Read(file, suffix, frameCount);
    if (image.isNull()) return nullptr;
    if (icc && image.colorSpace().isValid()) *icc = image.colorSpace().iccProfile();
    image = image.convertToFormat(QImage::Format_BGR888);
    if (image.isNull()) {
        SetLastError(ErrorCode::NotEnoughMemory);
        return nullptr;
    }
    auto bitmap = Bitmap::Create(image.width(), image.height());
    if (!bitmap) return nullptr;
    const size_t rowBytes = size_t(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y) std::memcpy(bitmap->Row(y), image.constScanLine(y), rowBytes);
    return bitmap;
}

}  // namespace platform::shell
