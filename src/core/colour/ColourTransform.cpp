#include "core/colour/ColourTransform.h"

#include "core/colour/ColourProfiles.h"

#include <QCryptographicHash>
#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "OrvanelFormats.h"
#include "platform/gdi/Bitmap.h"

#if ORVANEL_HAVE_LCMS
#include <lcms2.h>
#endif

namespace colour {

namespace {

std::atomic<bool> g_enabled{true};
std::mutex g_mutex;
QByteArray g_display;  // guarded by g_mutex

}  // namespace

void SetEnabled(bool on) {
    g_enabled = on;
}

bool Enabled() {
    return g_enabled;
}

void Transform::Apply(platform::Bitmap& bitmap) const {
    Apply(bitmap.Bits(), bitmap.PixelWidth(), bitmap.PixelHeight(), bitmap.Stride());
}

#if ORVANEL_HAVE_LCMS

namespace {

// Rows per thread: below this a picture is converted on the calling thread.
constexpr size_t kPixelsPerThread = size_t(1) << 18;

class LcmsTransform final : public Transform {
public:
    LcmsTransform(uint64_t id, cmsHTRANSFORM t) : Transform(id), t_(t) {}
    ~LcmsTransform() override { cmsDeleteTransform(t_); }
    void Apply(uint8_t* bgr, int width, int height, size_t stride) const override {
        if (width <= 0 || height <= 0) return;
        const size_t pixels = size_t(width) * size_t(height);
        const unsigned threads =
            unsigned(std::clamp<size_t>(pixels / kPixelsPerThread, 1, std::max(1u, std::thread::hardware_concurrency())));
        auto rows = [&](int from, int to) {
            if (to > from)
                cmsDoTransformLineStride(t_, bgr + size_t(from) * stride, bgr + size_t(from) * stride,
                                         cmsUInt32Number(width), cmsUInt32Number(to - from),
                                         cmsUInt32Number(stride), cmsUInt32Number(stride), 0, 0);
        };
        if (threads <= 1) {
            rows(0, height);
            return;
        }
        std::vector<std::thread> pool;
        const int step = (height + int(threads) - 1) / int(threads);
        for (unsigned i = 1; i < threads; ++i) pool.emplace_back(rows, int(i) * step, std::min(height, int(i + 1) * step));
        rows(0, std::min(height, step));
        for (std::thread& t : pool) t.join();
    }

private:
    cmsHTRANSFORM t_;
};

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using ProfilePtr = std::unique_ptr<void, ProfileCloser>;

// Profiles that say they are sRGB are taken at their word: converting them to an sRGB screen would
// cost time for rounding differences only.
bool NamesSrgb(cmsHPROFILE profile) {
    char text[256] = {};
    cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text);
    return std::string(text).find("sRGB") != std::string::npos;
}

ProfilePtr Open(const QByteArray& icc) {
    if (icc.isEmpty()) return ProfilePtr(cmsCreate_sRGBProfile());
    return ProfilePtr(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
}

std::string Key(const QByteArray& icc, const QByteArray& display) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(icc);
    h.addData(QByteArrayView("|", 1));
    h.addData(display);
    return h.result().toStdString();
}

std::shared_ptr<const Transform> Build(const QByteArray& icc, const QByteArray& display, bool toSrgb) {
    if (icc.isEmpty()) return nullptr;
    ProfilePtr source = Open(icc);
    if (!source) return nullptr;
    const cmsColorSpaceSignature space = cmsGetColorSpace(source.get());
    if (space != cmsSigRgbData && space != cmsSigGrayData) return nullptr;
    if (display.isEmpty() && NamesSrgb(source.get())) return nullptr;
    ProfilePtr target = toSrgb ? ProfilePtr(cmsCreate_sRGBProfile()) : Open(display);
    if (!target) return nullptr;
    // Grey pictures are held as three equal channels: an RGB copy of the grey profile's curve serves.
    if (space == cmsSigGrayData) {
        cmsToneCurve* curve = static_cast<cmsToneCurve*>(cmsReadTag(source.get(), cmsSigGrayTRCTag));
        if (!curve) return nullptr;
        cmsCIExyY d50;
        cmsWhitePointFromTemp(&d50, 6504);
        const cmsCIExyYTRIPLE primaries{{0.6400, 0.3300, 1.0}, {0.3000, 0.6000, 1.0}, {0.1500, 0.0600, 1.0}};
        cmsToneCurve* curves[3] = {curve, curve, curve};
        source.reset(cmsCreateRGBProfile(&d50, &primaries, curves));
        if (!source) return nullptr;
    }
    static std::atomic<uint64_t> next{1};
    cmsHTRANSFORM t = cmsCreateTransform(source.get(), TYPE_BGR_8, target.get(), TYPE_BGR_8,
                                         INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
    if (!t) return nullptr;
    return std::make_shared<LcmsTransform>(next++, t);
}

std::shared_ptr<const Transform> Cached(const QByteArray& icc, bool toSrgb) {
    if (icc.isEmpty()) return nullptr;
    std::lock_guard<std::mutex> lock(g_mutex);
    const QByteArray display = toSrgb ? QByteArray() : g_display;
    static std::map<std::string, std::shared_ptr<const Transform>> cache;
    const std::string key = Key(icc, display) + (toSrgb ? "s" : "d");
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // An album holds few distinct profiles; a hostile folder of many is not kept for ever.
    if (cache.size() >= 64) cache.clear();
    auto built = Build(icc, display, toSrgb);
    cache.emplace(key, built);
    return built;
}

}  // namespace

void SetDisplayProfile(const QByteArray& icc) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_display = icc;
}

std::shared_ptr<const Transform> ToDisplay(const QByteArray& icc) {
    if (!Enabled()) return nullptr;
    return Cached(icc, false);
}

std::shared_ptr<const Transform> ToSrgb(const QByteArray& icc) {
    return Cached(icc, true);
}

std::shared_ptr<const Transform> SrgbToDisplay() {
    if (!Enabled()) return nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_display.isEmpty()) return nullptr;
    }
    static const QByteArray srgb = SrgbProfile();
    return Cached(srgb, false);
}

CmykConverter::CmykConverter(const QByteArray& icc, bool inverted) : inverted_(inverted) {
    if (icc.isEmpty()) return;
    ProfilePtr source(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())));
    if (!source || cmsGetColorSpace(source.get()) != cmsSigCmykData) return;
    ProfilePtr srgb(cmsCreate_sRGBProfile());
    transform_ = cmsCreateTransform(source.get(), inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8, srgb.get(), TYPE_BGR_8,
                                    INTENT_PERCEPTUAL, cmsFLAGS_NOCACHE);
}

CmykConverter::~CmykConverter() {
    if (transform_) cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

#else

void SetDisplayProfile(const QByteArray&) {}

std::shared_ptr<const Transform> ToDisplay(const QByteArray&) {
    return nullptr;
}

std::shared_ptr<const Transform> ToSrgb(const QByteArray&) {
    return nullptr;
}

std::shared_ptr<const Transform> SrgbToDisplay() {
    return nullptr;
}

CmykConverter::CmykConverter(const QByteArray&, bool inverted) : inverted_(inverted) {}
CmykConverter::~CmykConverter() = default;

#endif

void CmykConverter::Row(const uint8_t* cmyk, uint8_t* bgr, unsigned width) const {
#if ORVANEL_HAVE_LCMS
    if (transform_) {
        cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), cmyk, bgr, width);
        return;
    }
#endif
    // Without a profile: ink removed from white. Adobe's inverted values are already 255 - ink.
    for (unsigned x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const unsigned c = inverted_ ? cmyk[0] : 255u - cmyk[0];
        const unsigned m = inverted_ ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted_ ? cmyk[2] : 255u - cmyk[2];
        const unsigned k = inverted_ ? cmyk[3] : 255u - cmyk[3];
        bgr[0] = uint8_t((y * k + 127) / 255);
        bgr[1] = uint8_t((m * k + 127) / 255);
        bgr[2] = uint8_t((c * k + 127) / 255);
    }
}

}  // namespace colour
