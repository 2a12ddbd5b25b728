#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// How a bitmap's pixels lie in memory. Pictures, thumbnails, resources and the program's stored data
// are 24-bit; a window's back buffer and what is copied onto it whole are 32-bit, the form the window
// system takes without converting. Both hold the same colours: blue, green, red.
enum class PixelFormat : uint8_t {
    Bgr24,   // blue, green, red
    Bgrx32,  // blue, green, red and a fourth byte kept at 255 (opaque, as a 0xffRRGGBB word)
};

constexpr int BytesPerPixel(PixelFormat format) {
    return format == PixelFormat::Bgrx32 ? 4 : 3;
}

// A device-independent bitmap: top-down rows of pixels in its PixelFormat, each row padded to a
// multiple of 4 bytes. Width and height are 16-bit like the device's and creation fails instead of
// wrapping them. The stride is 32-bit: a 16-bit one would wrap for rows wider than 21845 pixels.
//
// A drawing surface for a high-density screen has a scale: it is Width() x Height() in the drawing's
// coordinates and holds Scale() x Scale() pixels for each of them (PixelWidth() x PixelHeight()).
// Rows, strides and byte sizes are always in pixels. Pictures and thumbnails have scale 1.
class Bitmap {
public:
    static constexpr int kMaxScale = 4;

    // Null when either side is 0 or its pixels above 65535, when the scale is outside 1...kMaxScale,
    // when the pixel memory would exceed AllocationLimit(), or when memory runs out. The reason is left
    // in platform::LastError().
    // A fresh bitmap is black.
    static std::unique_ptr<Bitmap> Create(int width, int height, int scale = 1,
                                          PixelFormat format = PixelFormat::Bgr24);

    // Bytes from one row to the next for a row of `width` pixels.
    static constexpr size_t StrideFor(size_t width, PixelFormat format = PixelFormat::Bgr24) {
        return (size_t(8 * platform::BytesPerPixel(format)) * width + 31) / 32 * 4;
    }

    // Largest pixel memory one bitmap may take (default 1 GiB). Tests lower it to make creation fail.
    static void SetAllocationLimit(size_t bytes);
    static size_t AllocationLimit();

    ~Bitmap();
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    uint16_t Width() const { return width_; }
    uint16_t Height() const { return height_; }
    int Scale() const { return scale_; }
    PixelFormat Format() const { return format_; }
    int BytesPerPixel() const { return platform::BytesPerPixel(format_); }
    int PixelWidth() const { return width_ * scale_; }
    int PixelHeight() const { return height_ * scale_; }
    uint32_t Stride() const { return stride_; }
    size_t ByteSize() const { return size_t(stride_) * size_t(PixelHeight()); }

    uint8_t* Bits() { return bits_; }
    const uint8_t* Bits() const { return bits_; }
    uint8_t* Row(int y) { return bits_ + size_t(y) * stride_; }
    const uint8_t* Row(int y) const { return bits_ + size_t(y) * stride_; }
    // Unique for the process's lifetime: caches of derived pictures tell bitmaps apart by it, as an
    // address may be reused by the next bitmap.
    uint64_t Serial() const { return serial_; }

private:
    Bitmap(uint16_t w, uint16_t h, int scale, PixelFormat format, uint32_t stride, uint8_t* bits);
    uint16_t width_;
    uint16_t height_;
    int scale_;
    PixelFormat format_;
    uint32_t stride_;
    uint8_t* bits_;
    uint64_t serial_;
    bool mapped_ = false;
};

// Keeps `bitmap` when it has that size, scale and format already, else replaces it with a new one;
// returns it, null when it cannot be made. For buffers drawn again at every repaint.
Bitmap* EnsureBitmap(std::unique_ptr<Bitmap>& bitmap, int width, int height, int scale = 1,
                     PixelFormat format = PixelFormat::Bgr24);

}  // namespace platform
