#include "core/LazyPixels.h"

PixelBuffer* LazyPixels::Make() const {
    PixelBuffer* made = new PixelBuffer;
    PixelBuffer* expected = nullptr;
    if (m_buffer.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
    delete made;  // another thread made it first
    return expected;
}
