#include "FormatFixture.h"

#include <algorithm>
#include <vector>

#include "OrvanelFormats.h"

#if ORVANEL_HAVE_HEIF
#include <libheif/heif.h>
#endif
#if ORVANEL_HAVE_JXL
#include <jxl/encode.h>
#endif

namespace fixture {

#if ORVANEL_HAVE_HEIF

namespace {

heif_error Append(heif_context*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

heif_compression_format Format(bool av1) {
    return av1 ? heif_compression_AV1 : heif_compression_HEVC;
}

}  // namespace

bool HaveHeifEncoder(bool av1) {
    return heif_have_encoder_for_format(Format(av1)) != 0;
}

std::string EncodeHeif(const uint8_t* rgb, int w, int h, bool av1, const EncodeOptions& o) {
    heif_context* ctx = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    std::string bytes;
    if (heif_context_get_encoder_for_format(ctx, Format(av1), &encoder).code == heif_error_Ok) {
        heif_encoder_set_lossy_quality(encoder, o.quality);
        heif_image* image = nullptr;
        heif_image_create(w, h, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
        heif_image_add_plane(image, heif_channel_interleaved, w, h, 8);
        int stride = 0;
        uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
        for (int y = 0; y < h; ++y) std::copy_n(rgb + size_t(y) * w * 3, size_t(w) * 3, plane + size_t(y) * stride);
        if (!o.icc.empty()) heif_image_set_raw_color_profile(image, "prof", o.icc.data(), o.icc.size());
        heif_encoding_options* options = heif_encoding_options_alloc();
        options->image_orientation = heif_orientation(o.orientation);
        heif_image_handle* handle = nullptr;
        if (heif_context_encode_image(ctx, image, encoder, options, &handle).code == heif_error_Ok) {
            // The library scales the picture down for its thumbnail.
            if (o.thumbnailSide > 0) {
                heif_image_handle* thumb = nullptr;
                heif_context_encode_thumbnail(ctx, image, handle, encoder, options, o.thumbnailSide, &thumb);
                if (thumb) heif_image_handle_release(thumb);
            }
            heif_writer writer{1, Append};
            heif_context_write(ctx, &writer, &bytes);
            heif_image_handle_release(handle);
        }
        heif_encoding_options_free(options);
        heif_image_release(image);
        heif_encoder_release(encoder);
    }
    heif_context_free(ctx);
    return bytes;
}

#else

bool HaveHeifEncoder(bool) {
    return false;
}

std::string EncodeHeif(const uint8_t*, int, int, bool, const EncodeOptions&) {
    return std::string();
}

#endif

#if ORVANEL_HAVE_JXL

bool HaveJxlEncoder() {
    return true;
}

std::string EncodeJxl(const uint8_t* rgb, int w, int h, const EncodeOptions& o) {
    JxlEncoder* enc = JxlEncoderCreate(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(w);
    info.ysize = uint32_t(h);
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.orientation = JxlOrientation(o.orientation);
    info.uses_original_profile = o.lossless ? JXL_TRUE : JXL_FALSE;
    std::string bytes;
    if (JxlEncoderSetBasicInfo(enc, &info) == JXL_ENC_SUCCESS) {
        if (o.icc.empty()) {
            JxlColorEncoding colour;
            JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
            JxlEncoderSetColorEncoding(enc, &colour);
        } else {
            JxlEncoderSetICCProfile(enc, reinterpret_cast<const uint8_t*>(o.icc.data()), o.icc.size());
        }
        JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(enc, nullptr);
        if (o.lossless) {
            JxlEncoderSetFrameLossless(settings, JXL_TRUE);
        } else {
            JxlEncoderSetFrameDistance(settings, 1.0f);
            JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 3);
        }
        const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
        if (JxlEncoderAddImageFrame(settings, &format, rgb, size_t(w) * h * 3) == JXL_ENC_SUCCESS) {
            JxlEncoderCloseInput(enc);
            std::vector<uint8_t> out(1 << 16);
            uint8_t* next = out.data();
            size_t avail = out.size();
            JxlEncoderStatus status;
            while ((status = JxlEncoderProcessOutput(enc, &next, &avail)) == JXL_ENC_NEED_MORE_OUTPUT) {
                const size_t used = size_t(next - out.data());
                out.resize(out.size() * 2);
                next = out.data() + used;
                avail = out.size() - used;
            }
            if (status == JXL_ENC_SUCCESS) bytes.assign(reinterpret_cast<char*>(out.data()), size_t(next - out.data()));
        }
    }
    JxlEncoderDestroy(enc);
    return bytes;
}

#else

bool HaveJxlEncoder() {
    return false;
}

std::string EncodeJxl(const uint8_t*, int, int, const EncodeOptions&) {
    return std::string();
}

#endif

}  // namespace fixture
