// Feeds arbitrary bytes to the EXIF block reader (orientation and date taken), the upright rewrite and
// the size rewrite, then reads the rewrite.
#include <cstdint>
#include <cstdlib>

#include "core/meta/ExifBlock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int orientation = exif::ReadOrientation(data, size);
    if (orientation < 0 || orientation > 8) std::abort();
    const QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray up = exif::Upright(block);
    if (up.size() > block.size()) std::abort();
    const int after =
        exif::ReadOrientation(reinterpret_cast<const uint8_t*>(up.constData()), size_t(up.size()));
    // A block whose orientation could be read has it set to 1; others stay as they were.
    if (orientation && after != 1) std::abort();
    // A date or nothing.
    const QString taken = exif::ReadDateTaken(data, size);
    if (!taken.isEmpty() && taken.size() != 19) std::abort();
    // The size tags are rewritten in place: the block keeps its length.
    if (exif::WithPixelSize(block, 70000, 3).size() != block.size()) std::abort();
    return 0;
}
