#include "platform/registry/RegArena.h"

#include <algorithm>

namespace platform::registry {

namespace {
constexpr size_t kBlockBytes = 64 << 10;
}  // namespace

void* RegArena::Allocate(size_t bytes) {
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (bytes > left_) {
        // A request larger than a block gets one of its own; the rest of the current block is then
        // kept for the requests after it.
        const size_t size = std::max(kBlockBytes, bytes);
        blocks_.emplace_back(new void*[size / kAlign]);
        char* const block = reinterpret_cast<char*>(blocks_.back().get());
        if (size > kBlockBytes) return block;
        next_ = block;
        left_ = size;
    }
    void* const p = next_;
    next_ += bytes;
    left_ -= bytes;
    return p;
}

}  // namespace platform::registry
