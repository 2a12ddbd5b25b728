/*
 * Finds an embedded bitmap by name, ignoring case, and returns its bytes without copying them; an
 * unknown name gives an empty array.
 */
#include "res/Bitmaps.h"

#include "res/BitmapTable.h"

namespace res {

QByteArray LoadBitmap(const QString& name) {
    for (size_t i = 0; i < detail::kBitmapCount; ++i) {
        const detail::BitmapEntry& b = detail::kBitmaps[i];
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) == 0)
            return QByteArray::fromRawData(reinterpret_cast<const char*>(b.data), qsizetype(b.size));
    }
    return QByteArray();
}

}  // namespace res
