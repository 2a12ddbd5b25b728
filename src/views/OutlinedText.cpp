#include "views/OutlinedText.h"

void DrawOutlinedText(platform::DC& dc, const platform::Font& font, const QString& text, int x, int y) {
    DrawOutlinedLines(dc, font, {{text, {x, y}}});
}

int OutlinedLineBelow(const platform::Font& font, int top) {
    return top + font.Height() + 2;
}

void DrawOutlinedLines(platform::DC& dc, const platform::Font& font, std::initializer_list<OutlinedLine> lines) {
    dc.SetFont(font);
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.SetTextColor(platform::RGB(0, 0, 0));
    for (const OutlinedLine& line : lines)
        for (int i = -2; i <= 2; ++i) {
            for (int j = -2; j <= 2; ++j) dc.TextOut(line.at.x + i, line.at.y + j, line.text);
        }
    dc.SetTextColor(platform::RGB(255, 255, 255));
    for (const OutlinedLine& line : lines) dc.TextOut(line.at.x, line.at.y, line.text);
}
