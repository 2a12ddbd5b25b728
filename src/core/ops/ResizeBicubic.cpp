#include "core/ops/ResizeBicubic.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/ops/OpsSupport.h"

using platform::Bitmap;

std::vector<ResampleTap> ResampleTaps(int oldSize, int newSize) {
    // 64-bit throughout: (2n + u) * u reaches about 15 n^2, beyond 32 bits for sizes above ~12000.
    if (oldSize < 3 || oldSize > 65535 || newSize < 1 || newSize > 65535) return {};
    const int64_t w = oldSize, n = newSize;
    const int64_t q = w / n, half = q / 2;
    std::vector<ResampleTap> taps(static_cast<size_t>(newSize));
    for (int64_t i = 0; i < n; ++i) {
        // p is the source sample at or below output i. Before truncation a - c + b equals n, so a
        // flat area keeps its value apart from rounding. For w = 4, n = 8, i = 2: p = 1, t = -4
        // and u = 12 give a = 5, b = 0, c = -3, so the output is (5 * first + 3 * second) / 8.
        const int64_t p = w * i / n;
        const int64_t t = (2 * (p - half) - 1) * n - 2 * w * i + w;
        const int64_t u = 2 * n + t;
        ResampleTap& tap = taps[size_t(i)];
        // The weights stay within about 2n in magnitude; 32 bits hold them for every size, where a
        // 16-bit table would wrap for outputs wider than about 17000 pixels.
        tap.a = int32_t(((2 * n + u) * u / n) / 8);
        tap.b = int32_t((u * t / n) / 8);
        tap.c = int32_t(((2 * n + u) * t / n) / 4);
        int64_t base = p - 1;
        // Keeps base to base + 2 inside the source. At the edges the triple shifts but the weights
        // stay as computed.
        if (base < 0) base = 0;
        if (base > w - 3) base = w - 3;
        tap.base = int(base);
    }
    return taps;
}

namespace {

// A view of pixels owned elsewhere, valid while their owner lives. It lets the same pass read the
// record's picture or the intermediate bitmap.
struct Source {
    const uint8_t* bits;
    size_t stride;
    int width;
    int height;
    const uint8_t* Row(int y) const { return bits + size_t(y) * stride; }
};

Source SourceOf(const PixelBuffer& pb) {
    return {pb.bits, pb.stride, pb.width, pb.height};
}
Source SourceOf(const Bitmap& b) {
    return {b.Bits(), b.Stride(), b.Width(), b.Height()};
}

std::unique_ptr<Bitmap> PassWidth(const Source& src, int n) {
    auto out = Bitmap::Create(n, src.height);
    if (!out) return nullptr;
    // Going from 2 columns to 5 picks columns 0, 0, 0, 1, 1.
    if (src.width < 3) {
        for (int y = 0; y < src.height; ++y) {
            const uint8_t* s = src.Row(y);
            uint8_t* d = out->Row(y);
            for (int i = 0; i < n; ++i)
                std::memcpy(d + 3 * size_t(i), s + 3 * (int64_t(src.width) * i / n), 3);
        }
        return out;
    }
    // The taps depend only on the two sizes, so one table serves all rows.
    const std::vector<ResampleTap> taps = ResampleTaps(src.width, n);
    const ops_detail::ClampedQuotient divide{uint32_t(n)};
    for (int y = 0; y < src.height; ++y) {
        const uint8_t* s = src.Row(y);
        uint8_t* d = out->Row(y);
        for (const ResampleTap& tap : taps) {
            const uint8_t* p = s + 3 * size_t(tap.base);
            // The middle weight is subtracted, matching the sign ResampleTaps gives c. With
            // weights up to about 2 * 65535, a product stays near 33 million and the sum of three
            // fits 32 bits.
            for (int c = 0; c < 3; ++c, ++d) *d = divide(tap.a * p[c] - tap.c * p[c + 3] + tap.b * p[c + 6]);
        }
    }
    return out;
}

std::unique_ptr<Bitmap> PassHeight(const Source& src, int m) {
    auto out = Bitmap::Create(src.width, m);
    if (!out) return nullptr;
    const size_t rowBytes = 3 * size_t(src.width);
    if (src.height < 3) {
        for (int j = 0; j < m; ++j)
            std::memcpy(out->Row(j), src.Row(int(int64_t(src.height) * j / m)), rowBytes);
        return out;
    }
    const std::vector<ResampleTap> taps = ResampleTaps(src.height, m);
    const ops_detail::ClampedQuotient divide{uint32_t(m)};
    for (int j = 0; j < m; ++j) {
        const ResampleTap& tap = taps[size_t(j)];
        const uint8_t* r0 = src.Row(tap.base);
        const uint8_t* r1 = src.Row(tap.base + 1);
        const uint8_t* r2 = src.Row(tap.base + 2);
        uint8_t* d = out->Row(j);
        // One tap applies to the whole output row, so the bytes are handled alike without regard
        // to channel.
        for (size_t k = 0; k < rowBytes; ++k) d[k] = divide(tap.a * r0[k] - tap.c * r1[k] + tap.b * r2[k]);
    }
    return out;
}

// A side beyond what a bitmap can hold is a picture that cannot be made: the same message as when
// memory runs out, never a silent no.
bool MakeableSize(int size) {
    if (size <= 65535) return true;
    ops_detail::ShowNotEnoughMemoryMessage();
    return false;
}

}  // namespace

bool ResampleWidth(Image& image, int newWidth) {
    if (!ops_detail::HasPicture(image) || newWidth < 1 || !MakeableSize(newWidth)) return false;
    auto out = PassWidth(SourceOf(*image.m_pixels), newWidth);
    if (!out) {
        ops_detail::ShowNotEnoughMemoryMessage();
        return false;
    }
    ops_detail::ReplacePicture(image, std::move(out));
    return true;
}

bool ResampleHeight(Image& image, int newHeight) {
    if (!ops_detail::HasPicture(image) || newHeight < 1 || !MakeableSize(newHeight)) return false;
    auto out = PassHeight(SourceOf(*image.m_pixels), newHeight);
    if (!out) {
        ops_detail::ShowNotEnoughMemoryMessage();
        return false;
    }
    ops_detail::ReplacePicture(image, std::move(out));
    return true;
}

bool ResizeBicubic(Image& image, int newWidth, int newHeight) {
    // As the fast stretch does: a side that a dialog's arithmetic brought under 1 becomes 1.
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
    if (!ops_detail::HasPicture(image) || !MakeableSize(std::max(newWidth, newHeight))) return false;
    // The old picture is kept until both passes are done, so a failed height pass leaves no
    // half-resized picture behind.
    auto wide = PassWidth(SourceOf(*image.m_pixels), newWidth);
    if (!wide) {
        ops_detail::ShowNotEnoughMemoryMessage();
        return false;
    }
    auto out = PassHeight(SourceOf(*wide), newHeight);
    if (!out) {
        ops_detail::ShowNotEnoughMemoryMessage();
        return false;
    }
    ops_detail::ReplacePicture(image, std::move(out));
    return true;
}
