#include "core/codec/JxlDecoder.h"

#include "OrvanelFormats.h"

#if ORVANEL_HAVE_JXL

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>
#include <jxl/version.h>

#include <memory>
#include <thread>
#include <vector>

#include "core/codec/LazyLibrary.h"
#include "platform/LastError.h"

namespace extraformats::jxl {

namespace {

// The functions of libjxl and libjxl_threads this decoder calls, found when the first picture is
// decoded; null when a library or one of them is missing.
#define ORVANEL_JXL_FUNCTIONS(X) \
    X(JxlDecoderCloseInput) \
    X(JxlDecoderCreate) \
    X(JxlDecoderDestroy) \
    X(JxlDecoderGetBasicInfo) \
    X(JxlDecoderGetColorAsICCProfile) \
    X(JxlDecoderGetICCProfileSize) \
    X(JxlDecoderImageOutBufferSize) \
    X(JxlDecoderProcessInput) \
    X(JxlDecoderSetImageOutBuffer) \
    X(JxlDecoderSetInput) \
    X(JxlDecoderSetParallelRunner) \
    X(JxlDecoderSubscribeEvents)
#define ORVANEL_JXL_THREAD_FUNCTIONS(X) \
    X(JxlThreadParallelRunnerCreate) \
    X(JxlThreadParallelRunnerDestroy) \
    X(JxlThreadParallelRunner)
struct Api {
    ORVANEL_JXL_FUNCTIONS(ORVANEL_LAZY_MEMBER)
    ORVANEL_JXL_THREAD_FUNCTIONS(ORVANEL_LAZY_MEMBER)
};

const Api* TheApi() {
    static const Api* const loaded = [] {
        static Api api;
        bool ok = true;
        {
            static LazyLibrary library(ORVANEL_JXL_SONAME);
            ORVANEL_JXL_FUNCTIONS(ORVANEL_LAZY_BIND)
        }
        {
            static LazyLibrary library(ORVANEL_JXL_THREADS_SONAME);
            ORVANEL_JXL_THREAD_FUNCTIONS(ORVANEL_LAZY_BIND)
        }
        return ok ? &api : nullptr;
    }();
    return loaded;
}

struct DecoderFree {
    void operator()(JxlDecoder* d) const { TheApi()->JxlDecoderDestroy(d); }
};
struct RunnerFree {
    void operator()(void* r) const { TheApi()->JxlThreadParallelRunnerDestroy(r); }
};

// 0.9 dropped the pixel-format parameter of the profile queries.
#if JPEGXL_NUMERIC_VERSION < JPEGXL_COMPUTE_NUMERIC_VERSION(0, 9, 0)
#define ORVANEL_JXL_FORMAT_ARG &format,
#else
#define ORVANEL_JXL_FORMAT_ARG
#endif

QByteArray Profile(const Api& api, JxlDecoder* decoder, const JxlPixelFormat& format) {
    (void)format;
    size_t size = 0;
    if (api.JxlDecoderGetICCProfileSize(decoder, ORVANEL_JXL_FORMAT_ARG JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0 || size > (size_t(64) << 20))
        return QByteArray();
    QByteArray icc(qsizetype(size), Qt::Uninitialized);
    if (api.JxlDecoderGetColorAsICCProfile(decoder, ORVANEL_JXL_FORMAT_ARG JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(icc.data()), size) != JXL_DEC_SUCCESS)
        return QByteArray();
    return icc;
}

}  // namespace

bool Decode(const uint8_t* data, size_t size, const Request& request, Decoded& out) {
    const Api* const loaded = TheApi();
    if (!loaded) {
        out.reason = "the JPEG XL library cannot be loaded";
        return false;
    }
    const Api& api = *loaded;
    std::unique_ptr<JxlDecoder, DecoderFree> decoder(api.JxlDecoderCreate(nullptr));
    if (!decoder) return false;
    JxlDecoder* dec = decoder.get();
    // Thumbnails are made on many workers at once; a picture gets a few threads of its own.
    std::unique_ptr<void, RunnerFree> runner;
    if (!request.thumbnail) {
        const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
        runner.reset(api.JxlThreadParallelRunnerCreate(nullptr, threads));
        if (runner) api.JxlDecoderSetParallelRunner(dec, api.JxlThreadParallelRunner, runner.get());
    }
    if (api.JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
        JXL_DEC_SUCCESS)
        return false;
    if (api.JxlDecoderSetInput(dec, data, size) != JXL_DEC_SUCCESS) return false;
    api.JxlDecoderCloseInput(dec);
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info{};
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
    for (;;) {
        const JxlDecoderStatus status = api.JxlDecoderProcessInput(dec);
        switch (status) {
            case JXL_DEC_BASIC_INFO: {
                if (api.JxlDecoderGetBasicInfo(dec, &info) != JXL_DEC_SUCCESS) return false;
                // The decoder turns the frame upright; the sides swap for the transposing orientations.
                const bool swap = info.orientation >= JXL_ORIENT_TRANSPOSE;
                width = int(swap ? info.ysize : info.xsize);
                height = int(swap ? info.xsize : info.ysize);
                if (!FitsBitmap(uint64_t(info.xsize), uint64_t(info.ysize))) {
                    platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
                    out.reason = "the picture is too large";
                    return false;
                }
                out.sourceWidth = uint32_t(width);
                out.sourceHeight = uint32_t(height);
                break;
            }
            case JXL_DEC_COLOR_ENCODING:
                out.icc = Profile(api, dec, format);
                break;
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
                size_t bytes = 0;
                if (api.JxlDecoderImageOutBufferSize(dec, &format, &bytes) != JXL_DEC_SUCCESS) return false;
                if (bytes != size_t(width) * size_t(height) * 3) return false;
                try {
                    pixels.resize(bytes);
                } catch (const std::bad_alloc&) {
                    platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
                    return false;
                }
                if (api.JxlDecoderSetImageOutBuffer(dec, &format, pixels.data(), bytes) != JXL_DEC_SUCCESS)
                    return false;
                break;
            }
            case JXL_DEC_FULL_IMAGE: {
                // The first frame is the picture; an animation's others are not read.
                out.bitmap = BitmapFromRgb(pixels.data(), width, height, size_t(width) * 3, 3);
                if (!out.bitmap) platform::SetLastError(platform::ErrorCode::NotEnoughMemory);
                return bool(out.bitmap);
            }
            case JXL_DEC_SUCCESS:
            case JXL_DEC_NEED_MORE_INPUT:
            case JXL_DEC_ERROR:
            default:
                out.reason = status == JXL_DEC_NEED_MORE_INPUT ? "the file ends early"
                                                               : "damaged or unsupported picture data";
                return false;
        }
    }
}

}  // namespace extraformats::jxl

#else

namespace extraformats::jxl {

bool Decode(const uint8_t*, size_t, const Request&, Decoded& out) {
    out.reason = "JPEG XL pictures are not supported by this build";
    return false;
}

}  // namespace extraformats::jxl

#endif
