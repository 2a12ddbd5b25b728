#include "core/codec/HeifDecoder.h"

#include "OrvanelFormats.h"

#if ORVANEL_HAVE_HEIF

#include <libheif/heif.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/colour/ColourProfiles.h"
#include "core/codec/LazyLibrary.h"
#include "platform/LastError.h"

namespace extraformats::heif {

namespace {

// The functions of libheif this decoder calls, found when the first picture is decoded; null when
// the library or one of them is missing.
#define ORVANEL_HEIF_FUNCTIONS(X) \
    X(heif_context_alloc) \
    X(heif_context_free) \
    X(heif_context_get_primary_image_handle) \
    X(heif_context_read_from_memory_without_copy) \
    X(heif_context_set_max_decoding_threads) \
    X(heif_context_set_maximum_image_size_limit) \
    X(heif_decode_image) \
    X(heif_image_get_height) \
    X(heif_image_get_plane_readonly) \
    X(heif_image_get_width) \
    X(heif_image_handle_get_color_profile_type) \
    X(heif_image_handle_get_list_of_thumbnail_IDs) \
    X(heif_image_handle_get_height) \
    X(heif_image_handle_get_nclx_color_profile) \
    X(heif_image_handle_get_number_of_thumbnails) \
    X(heif_image_handle_get_raw_color_profile) \
    X(heif_image_handle_get_raw_color_profile_size) \
    X(heif_image_handle_get_thumbnail) \
    X(heif_image_handle_get_width) \
    X(heif_image_handle_release) \
    X(heif_image_release) \
    X(heif_init) \
    X(heif_nclx_color_profile_free)
ORVANEL_LAZY_TABLE(ORVANEL_HEIF_FUNCTIONS, ORVANEL_HEIF_SONAME)

struct ContextFree {
    void operator()(heif_context* c) const { Lib().heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { Lib().heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { Lib().heif_image_release(i); }
};
using HandlePtr = std::unique_ptr<heif_image_handle, HandleFree>;

// The plugins are loaded once for the process; libheif counts its own initialisations.
void InitOnce() {
    static const bool done = [] {
        Lib().heif_init(nullptr);
        return true;
    }();
    (void)done;
}

bool Failed(const heif_error& e, Decoded& out) {
    if (e.code == heif_error_Ok) return false;
    out.reason = e.message ? e.message : "damaged or unsupported picture data";
    if (e.code == heif_error_Memory_allocation_error) platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
    return true;
}

// The smallest embedded thumbnail whose long side reaches `side`; null when none does.
HandlePtr ThumbnailOf(heif_image_handle* primary, int side) {
    const int count = Lib().heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0) return nullptr;
    std::vector<heif_item_id> ids(size_t(std::min(count, 16)));
    const int n = Lib().heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), int(ids.size()));
    HandlePtr best;
    int bestSide = 0;
    for (int i = 0; i < n; ++i) {
        heif_image_handle* h = nullptr;
        if (Lib().heif_image_handle_get_thumbnail(primary, ids[size_t(i)], &h).code != heif_error_Ok) continue;
        HandlePtr handle(h);
        const int longSide = std::max(Lib().heif_image_handle_get_width(h), Lib().heif_image_handle_get_height(h));
        if (longSide >= side && (!best || longSide < bestSide)) {
            best = std::move(handle);
            bestSide = longSide;
        }
    }
    return best;
}

void ReadProfile(heif_image_handle* handle, Decoded& out) {
    const heif_color_profile_type type = Lib().heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const size_t size = Lib().heif_image_handle_get_raw_color_profile_size(handle);
        if (size == 0 || size > (size_t(64) << 20)) return;
        QByteArray icc(qsizetype(size), Qt::Uninitialized);
        if (Lib().heif_image_handle_get_raw_color_profile(handle, icc.data()).code == heif_error_Ok) out.icc = icc;
        return;
    }
    heif_color_profile_nclx* nclx = nullptr;
    // The library may have made the profile even when it reports an error.
    const heif_error e = Lib().heif_image_handle_get_nclx_color_profile(handle, &nclx);
    if (e.code != heif_error_Ok || !nclx) {
        if (nclx) Lib().heif_nclx_color_profile_free(nclx);
        return;
    }
    out.icc = colour::ProfileFromCodedColours(
        int(nclx->color_primaries), int(nclx->transfer_characteristics),
        {nclx->color_primary_red_x, nclx->color_primary_red_y, nclx->color_primary_green_x,
         nclx->color_primary_green_y, nclx->color_primary_blue_x, nclx->color_primary_blue_y,
         nclx->color_primary_white_x, nclx->color_primary_white_y});
    Lib().heif_nclx_color_profile_free(nclx);
}

}  // namespace

bool Decode(const uint8_t* data, size_t size, const Request& request, Decoded& out) {
    if (!Loaded()) {
        out.reason = "the HEIF library cannot be loaded";
        return false;
    }
    InitOnce();
    std::unique_ptr<heif_context, ContextFree> context(Lib().heif_context_alloc());
    if (!context) return false;
    // Refused while the boxes are read, before any pixel memory is taken.
    Lib().heif_context_set_maximum_image_size_limit(context.get(), 65535);
    // Thumbnails are made on one worker a core already; a picture may use a few threads of its own.
    Lib().heif_context_set_max_decoding_threads(context.get(), request.thumbnail ? 1 : 4);
    if (Failed(Lib().heif_context_read_from_memory_without_copy(context.get(), data, size, nullptr), out)) return false;
    heif_image_handle* p = nullptr;
    if (Failed(Lib().heif_context_get_primary_image_handle(context.get(), &p), out)) return false;
    HandlePtr primary(p);
    // The displayed size: after the file's own turns.
    const int width = Lib().heif_image_handle_get_width(p);
    const int height = Lib().heif_image_handle_get_height(p);
    out.sourceWidth = uint32_t(std::max(width, 0));
    out.sourceHeight = uint32_t(std::max(height, 0));
    HandlePtr thumb = request.thumbnail ? ThumbnailOf(p, request.thumbnailSide) : nullptr;
    heif_image_handle* chosen = thumb ? thumb.get() : p;
    const int cw = Lib().heif_image_handle_get_width(chosen), ch = Lib().heif_image_handle_get_height(chosen);
    if (!FitsBitmap(uint64_t(std::max(cw, 0)), uint64_t(std::max(ch, 0)))) {
        platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
        out.reason = "the picture is too large";
        return false;
    }
    ReadProfile(p, out);
    heif_image* decoded = nullptr;
    if (Failed(Lib().heif_decode_image(chosen, &decoded, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr), out))
        return false;
    std::unique_ptr<heif_image, ImageFree> image(decoded);
    int stride = 0;
    const uint8_t* rgb = Lib().heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    const int w = Lib().heif_image_get_width(decoded, heif_channel_interleaved);
    const int h = Lib().heif_image_get_height(decoded, heif_channel_interleaved);
    if (!rgb || stride <= 0 || !FitsBitmap(uint64_t(std::max(w, 0)), uint64_t(std::max(h, 0)))) return false;
    out.bitmap = BitmapFromRgb(rgb, w, h, size_t(stride), 3);
    if (!out.bitmap) {
        platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
        return false;
    }
    if (!thumb) {
        out.sourceWidth = uint32_t(w);
        out.sourceHeight = uint32_t(h);
    }
    return true;
}

}  // namespace extraformats::heif

#else

namespace extraformats::heif {

bool Decode(const uint8_t*, size_t, const Request&, Decoded& out) {
    out.reason = "HEIF pictures are not supported by this build";
    return false;
}

}  // namespace extraformats::heif

#endif
