/*
 * Formats the picture's pixel size, with the source size added when the held picture is smaller.
 */
#include "views/PictureSizeText.h"

#include "core/PixelBuffer.h"
#include "res/DesktopStrings.h"
#include "res/Strings.h"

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
