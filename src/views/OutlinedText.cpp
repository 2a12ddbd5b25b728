/*
 * Outlines text by overdrawing it with plain text calls.
 */
#include "views/OutlinedText.h"

void DrawOutlinedText(platform::DC& dc, const platform::Font& font, const QString& text, int x, int y) {
    dc.SetFont(font);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.SetTextColor(platform::RGB(0, 0, 0));
    for (int i = -2; i <= 2; ++i) {
        for (int j = -2; j <= 2; ++j) dc.TextOut(x + i, y + j, text);
    }
    // White must come last: the black pass at offset (0, 0) covers the same glyph pixels.
    dc.SetTextColor(platform::RGB(255, 255, 255));
    dc.TextOut(x, y, text);
}
