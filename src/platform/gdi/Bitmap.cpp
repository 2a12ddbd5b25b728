#include "platform/gdi/Bitmap.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "platform/LastError.h"

namespace platform {

namespace {
std::atomic<size_t> g_allocationLimit{size_t(1) << 30};
constexpr size_t kMappedThreshold = size_t(4) << 20;
constexpr size_t kPopulatedLimit = size_t(128) << 20;
// A mapped bitmap's rows start half a page into its mapping. Copying it whole to memory that starts
// a little further into its page, as a malloc'd QImage does (16 bytes: Qt's raster backing stores and
// pixmaps), runs into the processor's 4 KB address aliasing and takes ten times as long at 1920 x 1080
// (bench/views/compare_desktop_grid.sh); half a page away from both 0 and 16 it does not.
constexpr size_t kMappedLead = 2048;
std::atomic<uint64_t> g_serial{0};
}  // namespace

void Bitmap::SetAllocationLimit(size_t bytes) {
    g_allocationLimit = bytes;
}
size_t Bitmap::AllocationLimit() {
    return g_allocationLimit;
}

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, int scale, PixelFormat format) {
    if (width <= 0 || height <= 0 || scale < 1 || scale > kMaxScale || width > 65535 / scale ||
        height > 65535 / scale) {
        SetLastError(ErrorCode::InvalidParameter);
        return nullptr;
    }
    const size_t stride = StrideFor(size_t(width) * size_t(scale), format);
    const size_t bytes = stride * size_t(height) * size_t(scale);  // at most 65535², no overflow in 64 bits
    if (bytes > g_allocationLimit) {
        SetLastError(ErrorCode::NotEnoughMemory);
        return nullptr;
    }
    // Large pictures get their own zero-filled mapping, its pages made in one call: most of the cost of
    // a fresh 36 MB picture is otherwise spent in 4 KB page faults. Huge pages are not asked for: when
    // the kernel has none free it compacts memory inside the fault, and a start-up then takes longer
    // than with plain pages (bench/codecs/compare_hugepages.sh).
    const bool mapped = bytes >= kMappedThreshold;
    uint8_t* bits = nullptr;
    if (mapped) {
        void* p = ::mmap(nullptr, kMappedLead + bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
#ifdef MADV_POPULATE_WRITE
            // Older kernels refuse it: the writes fault then. Beyond a camera's picture the pages are
            // left to the writes, so a small file claiming a huge size holds no more than it fills.
            if (bytes <= kPopulatedLimit) ::madvise(p, kMappedLead + bytes, MADV_POPULATE_WRITE);
#endif
            bits = static_cast<uint8_t*>(p) + kMappedLead;
        }
    } else {
        bits = static_cast<uint8_t*>(std::calloc(bytes, 1));
    }
    if (!bits) {
        SetLastError(ErrorCode::NotEnoughMemory);
        return nullptr;
    }
    if (format == PixelFormat::Bgrx32) {
        // Opaque black: the fourth byte is 255 from the start and no drawing changes it.
        constexpr uint32_t kOpaqueBlack = 0xFF000000u;
        const size_t words = bytes / 4;  // 32-bit rows need no padding
        for (size_t i = 0; i < words; ++i) std::memcpy(bits + i * 4, &kOpaqueBlack, 4);
    }
    auto bitmap = std::unique_ptr<Bitmap>(
        new Bitmap(uint16_t(width), uint16_t(height), scale, format, uint32_t(stride), bits));
    bitmap->mapped_ = mapped;
    return bitmap;
}

Bitmap::Bitmap(uint16_t w, uint16_t h, int scale, PixelFormat format, uint32_t stride, uint8_t* bits)
    : width_(w), height_(h), scale_(scale), format_(format), stride_(stride), bits_(bits), serial_(++g_serial) {}

Bitmap::~Bitmap() {
    if (mapped_)
        ::munmap(bits_ - kMappedLead, kMappedLead + ByteSize());
    else
        std::free(bits_);
}

Bitmap* EnsureBitmap(std::unique_ptr<Bitmap>& bitmap, int width, int height, int scale, PixelFormat format) {
    if (!bitmap || bitmap->Width() != width || bitmap->Height() != height || bitmap->Scale() != scale ||
        bitmap->Format() != format) {
        bitmap.reset();  // the old pixels' memory goes first
        bitmap = Bitmap::Create(width, height, scale, format);
    }
    return bitmap.get();
}

}  // namespace platform
