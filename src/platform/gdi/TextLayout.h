#pragma once

#include <QString>
#include <vector>

#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"

namespace platform {

struct TextLine {
    QString text;
    int x = 0;  // left edge of the line's cell
    int y = 0;  // top edge of the line's cell
    int width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    Rect bounds;  // union of the line cells; (left, top, left, top) when there is no line
};

// Splits `text` into lines for `rect` by the DrawText flags (TextFormat.h) and places them: line breaks
// ("\n", "\r\n", "\r") start new lines unless TextSingleLine; TextWordBreak breaks between words where a
// line would pass the right edge, dropping the spaces at the break, and cuts a word that is wider than
// the rectangle on its own. Lines are Font::Height() apart.
TextLayout LayOutText(const Font& font, const QString& text, const Rect& rect, unsigned format);

}  // namespace platform
