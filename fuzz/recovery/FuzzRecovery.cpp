// Feeds arbitrary bytes to the reader of pictures written aside; what it takes must be whole.
#include <cstdint>
#include <cstdlib>

#include "core/RecoveryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RecoveredPicture picture;
    if (!recoveryfile::Read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), picture))
        return 0;
    if (picture.width < 1 || picture.height < 1 ||
        size_t(picture.pixels.size()) != size_t(picture.width) * 3 * size_t(picture.height))
        std::abort();
    for (const EditHistory::Step& step : picture.steps)
        if (step.ops.empty()) std::abort();
    return 0;
}
