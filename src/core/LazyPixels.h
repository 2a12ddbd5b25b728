#pragma once

#include <atomic>

#include "core/PixelBuffer.h"

// A record's pixel buffer, made the first time it is asked for. Most records of a big album never
// hold a picture, and until its thumbnail is made none does: the buffer (about 190 bytes) would be
// most of each record. Used as the pointer it stands for; asking from two threads at once makes one
// buffer.
class LazyPixels {
public:
    LazyPixels() = default;
    ~LazyPixels() { delete m_buffer.load(std::memory_order_relaxed); }
    LazyPixels(const LazyPixels&) = delete;
    LazyPixels& operator=(const LazyPixels&) = delete;

    PixelBuffer* get() const {
        PixelBuffer* buffer = m_buffer.load(std::memory_order_acquire);
        return buffer ? buffer : Make();
    }
    PixelBuffer* operator->() const { return get(); }
    PixelBuffer& operator*() const { return *get(); }
    operator PixelBuffer*() const { return get(); }
    // Whether the buffer was made (the record's memory beyond its own).
    bool Made() const { return m_buffer.load(std::memory_order_acquire) != nullptr; }

private:
    PixelBuffer* Make() const;

    mutable std::atomic<PixelBuffer*> m_buffer{nullptr};
};
