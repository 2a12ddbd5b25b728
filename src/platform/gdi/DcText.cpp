// The text half of DC: layout by TextLayout, glyph coverage by TextMask.
#include <algorithm>

#include "platform/gdi/DC.h"
#include "platform/gdi/TextLayout.h"
#include "platform/gdi/TextMask.h"

namespace platform {

namespace {

// Built on the first call and then shared by the surfaces with no selected font, so no Qt font is
// resolved at program start.
const Font& DefaultFont() {
    static const Font font;
    return font;
}

}  // namespace

const Font& DC::GetFont() const {
    return font_ ? *font_ : DefaultFont();
}

void DC::DrawTextLine(int x, int y, const QString& text, const Rect& clip) {
    if (clip.IsEmpty() || text.isEmpty()) return;
    const Font& font = GetFont();
    if (backgroundMode_ == BackgroundMode::Opaque) {
        const Rect cell{x, y, x + font.TextWidth(text), y + font.Height()};
        const Rect area = cell.Intersect(clip);
        if (!area.IsEmpty()) {
            const RasterMode saved = mode_;
            mode_ = RasterMode::CopyPen;
            const Rect savedClip = clip_;
            clip_ = area;
            FillRect(area, backgroundColor_);
            clip_ = savedClip;
            mode_ = saved;
        }
    }
    const int k = Scale();
    const auto mask = RenderTextMask(font, text, clip.Offset(-x, -y), k);
    BlendTextMask(*target_, *mask, ToPixels(x, k), ToPixels(y, k), textColor_, ToPixels(clip, k));
}

void DC::TextOut(int x, int y, const QString& text) {
    DrawTextLine(x, y, text, clip_);
}

int DC::DrawText(const QString& text, const Rect& rect, unsigned format) {
    const TextLayout layout = LayOutText(GetFont(), text, rect, format);
    // TextNoClip lifts only the limit of `rect`; the surface's clip box still applies. If nothing
    // is visible the lines are skipped, but the height is still returned.
    const Rect clip = (format & TextNoClip) ? clip_ : clip_.Intersect(rect);
    for (const TextLine& line : layout.lines) DrawTextLine(line.x, line.y, line.text, clip);
    return layout.bounds.Height();
}

Rect DC::CalcTextRect(const QString& text, const Rect& rect, unsigned format) const {
    const TextLayout layout = LayOutText(GetFont(), text, rect, format & ~unsigned(TextVCenter));
    int widest = 0;
    for (const TextLine& line : layout.lines) widest = std::max(widest, line.width);
    return Rect{rect.left, rect.top, rect.left + widest, rect.top + layout.bounds.Height()};
}

Size DC::GetTextExtent(const QString& text) const {
    const Font& font = GetFont();
    return Size{font.TextWidth(text), font.Height()};
}

}  // namespace platform
