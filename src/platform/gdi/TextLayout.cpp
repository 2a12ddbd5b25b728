/*
 * Turns a text into placed lines for drawing and measuring. LayOutText first collects the lines:
 * the whole text, its paragraphs, or paragraphs broken to the rectangle's width. It then measures
 * each one, aligns it and grows the bounds around it. Breaking is greedy and uses the same font
 * widths as placement, so the font passed in must be the one the text is drawn with. Nothing is
 * clipped here; lines may lie outside the rectangle.
 */
#include "platform/gdi/TextLayout.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "platform/gdi/TextFormat.h"

namespace platform {

namespace {

bool IsBreakSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The longest prefix of `word` (at grapheme boundaries, at least one grapheme) that fits `width`.
int FittingPrefix(const Font& font, const QString& word, int width) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    int best = -1;
    for (int end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        // The first grapheme is accepted unmeasured, so even a zero width moves the caller forward
        // and its loop ends.
        if (best > 0 && font.TextWidth(word.left(end)) > width) break;
        best = end;
    }
    return best > 0 ? best : int(word.size());
}

// Each line takes as many whole words as fit. If five characters fit, "aa bb cc" accepts "aa",
// then "aa bb", rejects the third word, and gives the lines "aa bb" and "cc".
void BreakParagraph(const Font& font, const QString& para, int width, std::vector<QString>& out) {
    int pos = 0;
    const int n = int(para.size());
    // Lets an empty paragraph through the loop once, so it still yields one blank line, and keeps
    // the paragraph's leading spaces as indentation.
    bool first = true;
    while (pos < n || first) {
        // Spaces that end a line are dropped, so a continued line starts at its first word.
        if (!first)
            while (pos < n && IsBreakSpace(para[pos])) ++pos;
        if (pos >= n && !first) break;
        first = false;
        int end = pos;  // end of the accepted part of the line
        int scan = pos;
        while (scan < n) {
            int wordEnd = scan;
            while (wordEnd < n && IsBreakSpace(para[wordEnd])) ++wordEnd;
            while (wordEnd < n && !IsBreakSpace(para[wordEnd])) ++wordEnd;
            // Measured from the line's start rather than word by word, and without trailing
            // spaces, so a space at the edge does not push a fitting word down.
            QString candidate = para.mid(pos, wordEnd - pos);
            while (!candidate.isEmpty() && IsBreakSpace(candidate.back())) candidate.chop(1);
            if (font.TextWidth(candidate) > width) break;
            end = wordEnd;
            scan = wordEnd;
        }
        if (end == pos) {
            if (pos >= n) {
                out.push_back(QString());
                break;
            }
            // Not even one word fits: cut the word (after any leading spaces of the paragraph).
            int wordStart = pos;
            while (wordStart < n && IsBreakSpace(para[wordStart])) ++wordStart;
            int wordEnd = wordStart;
            while (wordEnd < n && !IsBreakSpace(para[wordEnd])) ++wordEnd;
            const QString head = para.mid(pos, wordEnd - pos);
            // `head` includes the leading spaces, so they use up width too. The rest of the word
            // is taken up by the next round.
            end = pos + FittingPrefix(font, head, width);
        }
        QString line = para.mid(pos, end - pos);
        while (!line.isEmpty() && IsBreakSpace(line.back())) line.chop(1);
        out.push_back(line);
        pos = end;
    }
}

std::vector<QString> SplitParagraphs(const QString& text) {
    std::vector<QString> paras;
    int start = 0;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n')) {
            paras.push_back(text.mid(start, i - start));
            // CR LF counts as one break: "a\r\n\nb" gives "a", an empty paragraph and "b".
            if (text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    // Added even when empty, so a text ending in a break gets a last blank line.
    paras.push_back(text.mid(start));
    return paras;
}

}  // namespace

TextLayout LayOutText(const Font& font, const QString& text, const Rect& rect, unsigned format) {
    TextLayout layout;
    // An empty text has no lines and a zero-sized box at the rectangle's corner.
    layout.bounds = Rect{rect.left, rect.top, rect.left, rect.top};
    if (text.isEmpty()) return layout;

    std::vector<QString> lines;
    // Takes precedence over TextWordBreak when both flags are set.
    if (format & TextSingleLine) {
        lines.push_back(text);
    } else {
        for (const QString& para : SplitParagraphs(text)) {
            if (format & TextWordBreak)
                BreakParagraph(font, para, rect.Width(), lines);
            else
                lines.push_back(para);
        }
    }

    const int lineHeight = font.Height();
    const int total = lineHeight * int(lines.size());
    int y = rect.top;
    // Text taller than the rectangle sticks out at both ends: height 20 with 36 of lines starts 8
    // pixels above the top.
    if (format & TextVCenter) y = rect.top + (rect.Height() - total) / 2;
    bool firstLine = true;
    for (QString& line : lines) {
        TextLine placed;
        placed.width = font.TextWidth(line);
        placed.y = y;
        if (format & TextCenter)
            placed.x = rect.left + (rect.Width() - placed.width) / 2;
        else if (format & TextRight)
            placed.x = rect.right - placed.width;
        else
            placed.x = rect.left;
        // The line is moved from, so its width has to be measured before this.
        placed.text = std::move(line);
        const Rect cell{placed.x, placed.y, placed.x + placed.width, placed.y + lineHeight};
        if (firstLine) {
            layout.bounds = cell;
            firstLine = false;
        } else {
            // Lines are stacked downwards, so the top stays that of the first and the bottom is
            // that of the latest; only the sides need comparing.
            layout.bounds = Rect{std::min(layout.bounds.left, cell.left), layout.bounds.top,
                                 std::max(layout.bounds.right, cell.right), cell.bottom};
        }
        layout.lines.push_back(std::move(placed));
        y += lineHeight;
    }
    return layout;
}

}  // namespace platform
