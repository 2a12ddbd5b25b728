#pragma once

#include <QString>
#include <initializer_list>

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"

// White text with a two-pixel black outline, readable over any picture: the text in black at every
// offset of a 5 x 5 square around (x, y), then once in white at (x, y). Leaves `font` selected and the
// background transparent.
void DrawOutlinedText(platform::DC& dc, const platform::Font& font, const QString& text, int x, int y);

struct OutlinedLine {
    QString text;
    platform::Point at;
};
// Several lines as one: every outline first, then the white texts, so that a line's outline never
// covers what reaches below the line above it (an underscore).
void DrawOutlinedLines(platform::DC& dc, const platform::Font& font, std::initializer_list<OutlinedLine> lines);

// The top of the line below one drawn at `top`, clear of its outline and of the outline below it.
int OutlinedLineBelow(const platform::Font& font, int top);
