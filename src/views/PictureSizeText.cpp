#include "views/PictureSizeText.h"

#include "core/PixelBuffer.h"
#include "res/DesktopStrings.h"
#include "res/Strings.h"

#include <cmath>

namespace {
constexpr int kSizeAtZoom = 62810;  // "%1x%2 at %3 %"
}  // namespace

QString PictureSizeText(const PixelBuffer& px) {
    // A zero in one of the four sizes selects the plain form.
    const bool reduced = px.sourceWidth && px.sourceHeight && px.width && px.height &&
                         (px.sourceWidth > px.width || px.sourceHeight > px.height);
    if (!reduced) return QStringLiteral("%1x%2").arg(px.width).arg(px.height);
    return res::LoadString(res::ids::kShownAtSize)
        .arg(px.sourceWidth)
        .arg(px.sourceHeight)
        .arg(px.width)
        .arg(px.height);
}

int FileWidth(const PixelBuffer& px) { return px.sourceWidth ? int(px.sourceWidth) : int(px.width); }

int FileHeight(const PixelBuffer& px) { return px.sourceHeight ? int(px.sourceHeight) : int(px.height); }

int DrawnZoomPercent(const PixelBuffer& px, float zoomFactor) {
    const int w = FileWidth(px);
    if (w <= 0) return int(std::lround(double(zoomFactor) * 100.0));
    return int(std::lround(double(zoomFactor) * 100.0 * double(px.width) / double(w)));
}

QString PictureSizeAtZoomText(const PixelBuffer& px, float zoomFactor) {
    return res::LoadString(kSizeAtZoom).arg(FileWidth(px)).arg(FileHeight(px)).arg(DrawnZoomPercent(px, zoomFactor));
}
