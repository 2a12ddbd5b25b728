#pragma once

#include <cstddef>

// Picture records come by the million in large albums, all of one size. They are carved from large
// slabs without the general allocator's header and rounding; freed blocks are kept for the next record
// of their size. Builds with AddressSanitizer use the general allocator, which checks every block.
namespace recordpool {

void* Allocate(size_t size);
void Free(void* block, size_t size);

}  // namespace recordpool
