#include "core/colour/ColourProfiles.h"

#include "OrvanelFormats.h"

#if ORVANEL_HAVE_LCMS
#include <lcms2.h>
#endif

namespace colour {

#if ORVANEL_HAVE_LCMS

namespace {

QByteArray Save(cmsHPROFILE profile) {
    QByteArray bytes;
    cmsUInt32Number size = 0;
    if (profile && cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(qsizetype(size));
        if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) bytes.clear();
    }
    if (profile) cmsCloseProfile(profile);
    return bytes;
}

// H.273 transfer characteristics: 1, 6, 14, 15 BT.709; 13 sRGB; 8 linear; 4 and 5 gamma 2.2 and 2.8.
cmsToneCurve* CurveFor(int transfer) {
    switch (transfer) {
        case 1:
        case 6:
        case 14:
        case 15: {
            const cmsFloat64Number p[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
            return cmsBuildParametricToneCurve(nullptr, 4, p);
        }
        case 8:
            return cmsBuildGamma(nullptr, 1.0);
        case 4:
            return cmsBuildGamma(nullptr, 2.2);
        case 5:
            return cmsBuildGamma(nullptr, 2.8);
        case 13:
        case 2:  // unspecified: most encoders mean sRGB
        default: {
            const cmsFloat64Number p[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
            return cmsBuildParametricToneCurve(nullptr, 4, p);
        }
    }
}

}  // namespace

QByteArray ProfileFromCodedColours(int primaries, int transfer, const Chromaticities& c) {
    // 1 is BT.709 = sRGB's primaries, 2 unspecified; with an sRGB-like curve the picture is sRGB.
    const bool srgbCurve = transfer == 13 || transfer == 2 || transfer == 1 || transfer == 6;
    if ((primaries == 1 || primaries == 2) && srgbCurve) return QByteArray();
    if (!(c.whiteY > 0 && c.redY > 0 && c.greenY > 0 && c.blueY > 0)) return QByteArray();
    const cmsCIExyY white{c.whiteX, c.whiteY, 1.0};
    const cmsCIExyYTRIPLE rgb{{c.redX, c.redY, 1.0}, {c.greenX, c.greenY, 1.0}, {c.blueX, c.blueY, 1.0}};
    cmsToneCurve* curve = CurveFor(transfer);
    if (!curve) return QByteArray();
    cmsToneCurve* curves[3] = {curve, curve, curve};
    QByteArray bytes = Save(cmsCreateRGBProfile(&white, &rgb, curves));
    cmsFreeToneCurve(curve);
    return bytes;
}

QByteArray SrgbProfile() {
    return Save(cmsCreate_sRGBProfile());
}

#else

QByteArray ProfileFromCodedColours(int, int, const Chromaticities&) {
    return QByteArray();
}

QByteArray SrgbProfile() {
    return QByteArray();
}

#endif

}  // namespace colour
