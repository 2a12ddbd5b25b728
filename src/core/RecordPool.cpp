/*
 * Serves small blocks from per-size free lists, or carves them from a slab when the list is empty,
 * all under one mutex; larger blocks go to the general allocator. Free finds the list from the
 * size alone, so callers must pass the size they allocated with. Slabs are not given back.
 */
#include "core/RecordPool.h"

#include <mutex>
#include <new>
#include <vector>

namespace recordpool {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kGrain = 16;
constexpr size_t kLargestPooled = 512;
constexpr size_t kSlabBytes = size_t(256) << 10;

// The link lies in the freed block itself, so the lists need no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kLargestPooled / kGrain + 1] = {};
    char* slab = nullptr;
    size_t slabLeft = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: records may outlive static destruction order
    return *pool;
}

// A size of 40 becomes 48, which is list 3.
size_t Rounded(size_t size) {
    return (size + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

void* Allocate(size_t size) {
    const size_t rounded = Rounded(size);
    if (!kPooled || rounded > kLargestPooled) return ::operator new(size);
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    FreeBlock*& head = pool.free[rounded / kGrain];
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    // What is left of the old slab is dropped, at most 496 bytes, as no pooled request exceeds
    // 512.
    if (pool.slabLeft < rounded) {
        pool.slab = static_cast<char*>(::operator new(kSlabBytes));
        pool.slabLeft = kSlabBytes;
    }
    void* block = pool.slab;
    pool.slab += rounded;
    pool.slabLeft -= rounded;
    return block;
}

void Free(void* block, size_t size) {
    if (!block) return;
    const size_t rounded = Rounded(size);
    if (!kPooled || rounded > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    FreeBlock*& head = pool.free[rounded / kGrain];
    head = new (block) FreeBlock{head};
}

}  // namespace recordpool
