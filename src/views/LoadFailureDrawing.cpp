#include "views/LoadFailureDrawing.h"

#include <algorithm>

#include "album/LoadFailure.h"
#include "core/Image.h"
#include "platform/gdi/TextFormat.h"

bool DrawLoadFailure(platform::DC& dc, const platform::Font& font, const Image& picture,
                     const platform::Rect& area) {
    if (picture.m_pixels->bitmap) return false;
    const QString reason = LoadFailureText(picture);
    if (reason.isEmpty()) return false;
    const QString text = picture.m_name + QLatin1Char('\n') + reason;
    constexpr unsigned kFormat = platform::TextCenter | platform::TextWordBreak;
    const int margin = 8;
    const platform::Rect inner{area.left + margin, area.top, area.right - margin, area.bottom};
    dc.SetFont(font);
    // Centred as a block: the height of the wrapped lines decides where they start.
    const platform::Rect extent = dc.CalcTextRect(text, inner, kFormat);
    const int top = area.top + std::max(0, (area.Height() - extent.Height()) / 2);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.SetTextColor(platform::RGB(255, 255, 255));
    dc.DrawText(text, {inner.left, top, inner.right, area.bottom}, kFormat);
    return true;
}
