#include "core/RecordPool.h"

#include <sys/mman.h>

#include <cstdint>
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
// Past this many bytes of records the slabs are huge pages where the system grants them: a big album's
// records would otherwise fault in 4 KiB at a time, one fault per dozen records.
constexpr size_t kHugeFrom = size_t(8) << 20;
constexpr size_t kHugeSlabBytes = size_t(2) << 20;

// A huge-page-aligned slab, or null when the mapping fails.
char* MapHugeSlab() {
    const size_t span = 2 * kHugeSlabBytes;
    void* p = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    char* start = static_cast<char*>(p);
    char* aligned = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kHugeSlabBytes - 1) &
                                            ~(uintptr_t(kHugeSlabBytes) - 1));
    if (aligned > start) ::munmap(start, size_t(aligned - start));
    char* end = aligned + kHugeSlabBytes;
    if (start + span > end) ::munmap(end, size_t(start + span - end));
#ifdef MADV_HUGEPAGE
    ::madvise(aligned, kHugeSlabBytes, MADV_HUGEPAGE);
#endif
    return aligned;
}

// The link lies in the freed block itself, so the lists need no extra memory.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kLargestPooled / kGrain + 1] = {};
    char* slab = nullptr;
    size_t slabLeft = 0;
    size_t slabTotal = 0;
    Usage usage;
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
    pool.usage.held += rounded;
    if (head) {
        FreeBlock* block = head;
        head = block->next;
        return block;
    }
    if (pool.slabLeft < rounded) {
        char* huge = pool.slabTotal >= kHugeFrom ? MapHugeSlab() : nullptr;
        pool.slab = huge ? huge : static_cast<char*>(::operator new(kSlabBytes));
        pool.slabLeft = huge ? kHugeSlabBytes : kSlabBytes;
        pool.slabTotal += pool.slabLeft;
        if (!huge) pool.usage.heapSlabs += kSlabBytes;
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
    pool.usage.held -= rounded;
    FreeBlock*& head = pool.free[rounded / kGrain];
    head = new (block) FreeBlock{head};
}

Usage CurrentUsage() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.usage;
}

}  // namespace recordpool
