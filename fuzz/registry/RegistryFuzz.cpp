#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/registry/RegistryFile.h"

using namespace platform::registry;

// Whatever parses must write back to a text that parses to the same text again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegTree tree;
    if (!ParseRegistry(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), tree)) return 0;
    const QByteArray text = FormatRegistry(tree);
    RegTree again;
    if (!ParseRegistry(text, again) || FormatRegistry(again) != text) std::abort();
    return 0;
}
