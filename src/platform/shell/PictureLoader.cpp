#include "platform/shell/PictureLoader.h"

#include <QImage>
#include <QImageReader>
#include <cstring>

#include "platform/fs/DevicePaths.h"

namespace platform::shell {

std::unique_ptr<Bitmap> LoadImageFile(const QString& devicePath) {
    std::string host;
    if (!fs::ToHostPath(devicePath, host)) return nullptr;
    QImageReader reader(QString::fromStdString(host));
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 65535 || size.height() > 65535)) return nullptr;
    // Qt's own limit is in megabytes of decoded 32-bit pixels; keep it in step with ours.
    const size_t limitMb = Bitmap::AllocationLimit() / (1024 * 1024) * 4 / 3 + 1;
    QImageReader::setAllocationLimit(int(std::min<size_t>(limitMb, 1 << 20)));
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    image = image.convertToFormat(QImage::Format_BGR888);
    if (image.isNull()) return nullptr;
    auto bitmap = Bitmap::Create(image.width(), image.height());
    if (!bitmap) return nullptr;
    const size_t rowBytes = size_t(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y) std::memcpy(bitmap->Row(y), image.constScanLine(y), rowBytes);
    return bitmap;
}

}  // namespace platform::shell
