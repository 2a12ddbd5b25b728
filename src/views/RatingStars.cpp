#include "views/RatingStars.h"

#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/TextFormat.h"

namespace views {

void DrawRatingStars(platform::DC& dc, const platform::Rect& thumbnail, int stars) {
    if (stars <= 0) return;
    const QString text(std::min(stars, 5), QChar(0x2605));  // BLACK STAR
    const platform::Rect size = dc.CalcTextRect(text, thumbnail, platform::TextSingleLine);
    const platform::Rect strip{thumbnail.left, std::max(thumbnail.top, thumbnail.bottom - size.Height()),
                               std::min(thumbnail.right, thumbnail.left + size.Width() + 2), thumbnail.bottom};
    dc.FillRect(strip, platform::RGB(0, 0, 0));
    dc.SetTextColor(platform::RGB(255, 200, 0));
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.DrawText(text, {strip.left + 1, strip.top, strip.right, strip.bottom}, platform::TextSingleLine);
}

}  // namespace views
