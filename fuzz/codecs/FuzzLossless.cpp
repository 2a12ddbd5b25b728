// Feeds arbitrary bytes as a JPEG file to the lossless turn (header, transform with and without the
// trim) and to the marker rewrite, then reads the result's header back.
#include <cstdint>
#include <cstdlib>

#include "core/codec/JpegTransform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    // The rewrite takes any bytes: either the markers are walked or nothing comes back.
    const QByteArray rewritten =
        jpegtransform::ReplaceMarkers(file, QByteArray("Exif\0\0", 6), QByteArray("B\0", 2), {QByteArray("t")});
    if (!rewritten.isEmpty() && rewritten.size() < 4) std::abort();
    jpegtransform::Header header;
    if (!jpegtransform::ReadHeader(file, header) || qint64(header.width) * header.height > 4096 * 4096) return 0;
    for (bool trim : {false, true}) {
        TurnAndCut change = TurnAndCut::None(header.width, header.height);
        change.Add("rotate-cw");
        QByteArray turned;
        if (jpegtransform::Transform(file, change, trim, turned) != jpegtransform::Result::Done) continue;
        jpegtransform::Header after;
        if (!jpegtransform::ReadHeader(turned, after)) std::abort();
        if (after.width > header.height || after.height > header.width) std::abort();
    }
    return 0;
}
