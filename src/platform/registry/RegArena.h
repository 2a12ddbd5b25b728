#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform::registry {

// Memory for a parsed store's many small vectors, handed out in order from large blocks and given
// back all at once when the store goes: a store of hundreds of thousands of keys then costs no
// allocation, and no freeing, per key.
class RegArena {
public:
    static constexpr size_t kAlign = alignof(void*);
    void* Allocate(size_t bytes);

private:
    std::vector<std::unique_ptr<void*[]>> blocks_;
    char* next_ = nullptr;
    size_t left_ = 0;
};

// An allocator from one arena, or from the heap when it has none (a key made on its own). It moves
// with its vector, so a vector's memory always goes back to where it came from.
template <typename T>
struct RegArenaAllocator {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    RegArenaAllocator() = default;
    explicit RegArenaAllocator(RegArena* from) : arena(from) {}
    template <typename U>
    RegArenaAllocator(const RegArenaAllocator<U>& other) : arena(other.arena) {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= RegArena::kAlign);
        return arena ? static_cast<T*>(arena->Allocate(n * sizeof(T))) : std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if (!arena) std::allocator<T>().deallocate(p, n);  // an arena's memory goes with the arena
    }
    template <typename U>
    bool operator==(const RegArenaAllocator<U>& other) const {
        return arena == other.arena;
    }
    template <typename U>
    bool operator!=(const RegArenaAllocator<U>& other) const {
        return arena != other.arena;
    }

    RegArena* arena = nullptr;
};

}  // namespace platform::registry
