#include "core/codec/RawPreview.h"

#include "OrvanelFormats.h"
#include "core/codec/LazyLibrary.h"

#if ORVANEL_HAVE_RAW

#include <libraw/libraw.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>
#include <memory>
#include <utility>

#include "core/codec/JpegCodec.h"
#include "core/codec/TiffPreviews.h"
#include "platform/LastError.h"

namespace extraformats::raw {

namespace {

// The functions of LibRaw this decoder calls, found when the first RAW file is decoded; null when
// the library or one of them is missing.
#define ORVANEL_RAW_FUNCTIONS(X) \
    X(libraw_close) \
    X(libraw_dcraw_clear_mem) \
    X(libraw_dcraw_make_mem_thumb) \
    X(libraw_init) \
    X(libraw_open_buffer) \
    X(libraw_unpack_thumb)
ORVANEL_LAZY_TABLE(ORVANEL_RAW_FUNCTIONS, ORVANEL_RAW_R_SONAME)

struct RawFree {
    void operator()(libraw_data_t* r) const { Lib().libraw_close(r); }
};
struct ThumbFree {
    void operator()(libraw_processed_image_t* t) const { Lib().libraw_dcraw_clear_mem(t); }
};
struct FileClose {
    void operator()(FILE* f) const { std::fclose(f); }
};

// LibRaw's flip: 3 half turn, 5 counter-clockwise, 6 clockwise.
int OrientationOf(int flip) {
    switch (flip) {
        case 3:
            return 3;
        case 5:
            return 8;
        case 6:
            return 6;
        default:
            return 1;
    }
}

uint8_t* Allocate(void* context, unsigned width, unsigned height, size_t* stride) {
    auto* bitmap = static_cast<std::unique_ptr<platform::Bitmap>*>(context);
    if (!FitsBitmap(width, height)) {
        platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
        return nullptr;
    }
    *bitmap = platform::Bitmap::Create(int(width), int(height));
    if (!*bitmap) return nullptr;
    *stride = (*bitmap)->Stride();
    return (*bitmap)->Bits();
}

bool DecodeJpegBytes(const uint8_t* data, size_t size, bool thumbnail, int box, Decoded& out) {
    std::unique_ptr<FILE, FileClose> file(fmemopen(const_cast<uint8_t*>(data), size, "rb"));
    if (!file) return false;
    jpegcodec::DecodeJob job;
    job.file = file.get();
    job.thumbnail = thumbnail;
    job.thumbnailBox = uint32_t(std::max(box, 1));
    job.limitWidth = 65535;
    job.limitHeight = 65535;
    job.maxMemory = platform::Bitmap::AllocationLimit();
    job.allocate = Allocate;
    job.context = &out.bitmap;
    if (!jpegcodec::Decode(job)) return false;
    // A thumbnail is decoded smaller; the picture's size is the preview's own.
    out.sourceWidth = job.imageWidth;
    out.sourceHeight = job.imageHeight;
    return true;
}

}  // namespace

bool Decode(const uint8_t* data, size_t size, const Request& request, Decoded& out) {
    if (!Loaded()) {
        out.reason = "the RAW library cannot be loaded";
        return false;
    }
    std::unique_ptr<libraw_data_t, RawFree> raw(Lib().libraw_init(0));
    if (!raw) return false;
    // LibRaw only reads from the buffer.
    if (Lib().libraw_open_buffer(raw.get(), const_cast<uint8_t*>(data), size) != LIBRAW_SUCCESS) {
        out.reason = "not a RAW file LibRaw knows";
        return false;
    }
    out.sensorWidth = raw->sizes.width;
    out.sensorHeight = raw->sizes.height;
    if (Lib().libraw_unpack_thumb(raw.get()) != LIBRAW_SUCCESS) {
        out.reason = "the RAW file holds no preview";
        return false;
    }
    int error = 0;
    std::unique_ptr<libraw_processed_image_t, ThumbFree> thumb(Lib().libraw_dcraw_make_mem_thumb(raw.get(), &error));
    if (!thumb) {
        out.reason = "the RAW file's preview cannot be read";
        return false;
    }
    bool ok = false;
    if (thumb->type == LIBRAW_IMAGE_JPEG) {
        ok = DecodeJpegBytes(thumb->data, thumb->data_size, request.thumbnail, request.thumbnailSide, out);
    } else if (thumb->type == LIBRAW_IMAGE_BITMAP && thumb->colors == 3 && thumb->bits == 8) {
        if (FitsBitmap(thumb->width, thumb->height) &&
            size_t(thumb->width) * thumb->height * 3 <= thumb->data_size)
            out.bitmap = BitmapFromRgb(thumb->data, thumb->width, thumb->height, size_t(thumb->width) * 3, 3);
        ok = bool(out.bitmap);
        out.sourceWidth = thumb->width;
        out.sourceHeight = thumb->height;
    }
    if (!ok) {
        if (out.reason.empty()) out.reason = "the RAW file's preview cannot be read";
        return false;
    }
    out.orientation = OrientationOf(raw->sizes.flip);
    const bool swap = out.orientation >= 5;
    if (swap) std::swap(out.sourceWidth, out.sourceHeight);
    return true;
}

bool DecodeSmallPreview(int fd, uint64_t fileSize, const Request& request, Decoded& out) {
    auto read = [fd](uint64_t offset, size_t size, uint8_t* buffer) {
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd, buffer + done, size - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    };
    tiffpreviews::Layout layout;
    if (!tiffpreviews::Find(read, fileSize, layout) || layout.jpegs.empty()) return false;
    const tiffpreviews::Preview* smallest = nullptr;
    const tiffpreviews::Preview* largest = nullptr;
    for (const auto& p : layout.jpegs) {
        const int side = std::max(p.width, p.height);
        if (!largest || side > std::max(largest->width, largest->height)) largest = &p;
        if (side >= request.thumbnailSide && (!smallest || side < std::max(smallest->width, smallest->height)))
            smallest = &p;
    }
    if (!smallest || smallest->length > (uint64_t(64) << 20)) return false;
    std::vector<uint8_t> bytes(size_t(smallest->length));
    if (!read(smallest->offset, bytes.size(), bytes.data()) || !DecodeJpegBytes(bytes.data(), bytes.size(), true, request.thumbnailSide, out)) {
        out = Decoded();
        return false;
    }
    // The picture's size is the largest preview's, as the picture decode will show it.
    out.orientation = layout.orientation;
    const bool swap = out.orientation >= 5;
    out.sourceWidth = uint32_t(swap ? largest->height : largest->width);
    out.sourceHeight = uint32_t(swap ? largest->width : largest->height);
    return true;
}

}  // namespace extraformats::raw

#else

namespace extraformats::raw {

bool Decode(const uint8_t*, size_t, const Request&, Decoded& out) {
    out.reason = "RAW files are not supported by this build";
    return false;
}

bool DecodeSmallPreview(int, uint64_t, const Request&, Decoded&) {
    return false;
}

}  // namespace extraformats::raw

#endif
