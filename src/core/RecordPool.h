#pragma once

#include <cstddef>

// Picture records come by the million in large albums, all of one size. They are carved from large
// slabs without the general allocator's header and rounding; freed blocks are kept for the next record
// of their size. Builds with AddressSanitizer use the general allocator, which checks every block.
namespace recordpool {

void* Allocate(size_t size);
void Free(void* block, size_t size);

// What the pool holds: the bytes of the blocks handed out and not given back, and the bytes of the
// slabs it took from the general allocator (the others are mapped on their own). Without the pool
// (AddressSanitizer) both stay 0.
struct Usage {
    size_t held = 0;
    size_t heapSlabs = 0;
};
Usage CurrentUsage();

}  // namespace recordpool
