/*
 * Checks fonts, text layout, measuring and drawing through DC. Most drawing tests go through
 * DrawOnSlate, which returns the bitmap and the box of pixels that the text changed, and then
 * compare that box with the rectangle, clip or text cell that should hold it. Expected sizes are
 * taken from Font and GetTextExtent and not written as fixed numbers, so that they follow whatever
 * face the system supplies.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <cstdlib>

#include "GdiFixtures.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/TextLayout.h"

using namespace platform;
using gdifixtures::ChangedBox;
using gdifixtures::Filled;
using gdifixtures::Numbered;
using gdifixtures::Pixel;

namespace {

const Color kSlate = RGB(70, 70, 100);
const Color kWhite = RGB(255, 255, 255);

struct Drawn {
    Rect ink;  // bounding box of the changed pixels
    // Kept for tests that look at single pixels as well as at the box.
    std::unique_ptr<Bitmap> bitmap;
};

// Fills two bitmaps alike, lets the caller draw on one and compares them. Transparent mode and
// white text are only the starting state, and the callback may change both.
template <typename Draw>
Drawn DrawOnSlate(int w, int h, Draw draw) {
    auto before = Filled(w, h, kSlate);
    auto after = Filled(w, h, kSlate);
    DC dc(*after);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColor(kWhite);
    draw(dc);
    // A braced list is evaluated from left to right, so the box is measured before the bitmap is
    // moved away.
    return {ChangedBox(*before, *after), std::move(after)};
}

}  // namespace

TEST(GdiText, FontsByFaceHeightAndWeight) {
    // A positive height is the cell: the largest em size whose cell fits it.
    for (int cell : {11, 12, 14}) {
        SCOPED_TRACE(cell);
        const Font font("Tahoma", cell, 800);
        EXPECT_LE(font.Height(), cell);
        // An em size one pixel larger, asked for as a negative height, must no longer fit the
        // cell. Together with the check above, this proves that the largest fitting size was
        // chosen.
        EXPECT_GT(Font("Tahoma", -(font.QtFont().pixelSize() + 1), 800).Height(), cell);
        EXPECT_EQ(font.Ascent() + font.Descent(), font.Height());
    }
    // A negative height is the em size.
    EXPECT_EQ(Font("Tahoma", -9, 400).QtFont().pixelSize(), 9);
    // A default Font is as high as one with an empty face name and a cell of 12.
    EXPECT_EQ(Font().Height(), Font("", 12, 400).Height());
    // A face the system lacks still gives a real face.
    const Font missing("No Such Face Anywhere", 11, 600);
    // Face has to name the substitute that was found, not the name that was asked for.
    EXPECT_FALSE(missing.Face().isEmpty());
    EXPECT_TRUE(QFontDatabase::hasFamily(missing.Face())) << missing.Face().toStdString();
    EXPECT_GT(Font("Tahoma", 14, 800).TextWidth("Histogram"), Font("Tahoma", 14, 400).TextWidth("Histogram"));
}

TEST(GdiText, HorizontalAlignmentInsideTheRectangle) {
    const Rect rect{10, 10, 110, 40};
    struct Case {
        const char* name;
        unsigned format;
    } cases[] = {{"left", TextLeft}, {"centre", TextCenter}, {"right", TextRight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d = DrawOnSlate(120, 50, [&](DC& dc) { dc.DrawText("Loading", rect, c.format); });
        ASSERT_FALSE(d.ink.IsEmpty());
        // An intersection equal to the ink itself means that no pixel lies outside the rectangle.
        EXPECT_EQ(d.ink.Intersect(rect), d.ink);
        EXPECT_LE(d.ink.bottom, rect.top + Font().Height());
        // The gaps are measured to the ink and not to the text cell. Glyphs seldom start exactly
        // at the edge of their cell, so the checks below allow two pixels.
        const int leftGap = d.ink.left - rect.left, rightGap = rect.right - d.ink.right;
        if (c.format == TextLeft) {
            EXPECT_LE(leftGap, 2);
        } else if (c.format == TextRight) {
            EXPECT_LE(rightGap, 2);
        } else {
            EXPECT_LE(std::abs(leftGap - rightGap), 2);
        }
    }
}

TEST(GdiText, SingleLineCentredVertically) {
    const Rect rect{0, 0, 120, 60};
    const Drawn one = DrawOnSlate(120, 60, [&](DC& dc) {
        // In single line mode the line end does not break the text, so the ink must stay within
        // one font height.
        dc.DrawText("Loading\nmore", rect, TextCenter | TextVCenter | TextSingleLine);
    });
    ASSERT_FALSE(one.ink.IsEmpty());
    EXPECT_LE(one.ink.Height(), Font().Height());
    // The middle of the rectangle is 30. The ink need not be centred within its own cell, hence
    // the slack of three pixels.
    EXPECT_LE(std::abs((one.ink.top + one.ink.bottom) / 2 - 30), 3);
    // Without single line the break starts a second line.
    const Drawn two = DrawOnSlate(120, 60, [&](DC& dc) { dc.DrawText("Loading\nmore", rect, TextCenter); });
    EXPECT_GT(two.ink.Height(), Font().Height());
}

TEST(GdiText, WordBreakWrapsAndOtherwiseTheRectangleClips) {
    const Rect rect{20, 15, 70, 45};
    const QString text = "Can't load file.";
    const Drawn wrapped =
        DrawOnSlate(100, 60, [&](DC& dc) { dc.DrawText(text, rect, TextCenter | TextWordBreak); });
    EXPECT_GT(wrapped.ink.Height(), Font().Height());
    EXPECT_EQ(wrapped.ink.Intersect(rect), wrapped.ink);

    // Without TextWordBreak the text stays on one line, which is wider than the 50 pixels of the
    // rectangle.
    const Drawn clipped = DrawOnSlate(100, 60, [&](DC& dc) { dc.DrawText(text, rect, TextLeft); });
    EXPECT_LE(clipped.ink.Height(), Font().Height());
    EXPECT_EQ(clipped.ink.right, rect.right);  // cut at the edge

    const Drawn unclipped =
        DrawOnSlate(100, 60, [&](DC& dc) { dc.DrawText(text, rect, TextLeft | TextNoClip); });
    EXPECT_GT(unclipped.ink.right, rect.right);
}

TEST(GdiText, LineBreakingByWordsSpacesAndLineEnds) {
    const Font font;
    struct Case {
        const char* name;
        QString text;
        int width;
        unsigned format;
        std::vector<QString> lines;
    } cases[] = {
        {"fits exactly", "one two three", font.TextWidth("one two"), TextWordBreak, {"one two", "three"}},
        {"spaces at a break dropped", "one   two", font.TextWidth("one"), TextWordBreak, {"one", "two"}},
        {"leading spaces kept", " name", 200, 0, {" name"}},
        {"line ends", "a\r\nb\rc\n\nd", 200, 0, {"a", "b", "c", "", "d"}},
        {"single line ignores line ends", "a\nb", 200, TextSingleLine, {"a\nb"}},
        {"no word break keeps long lines", "one two three", 5, 0, {"one two three"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout layout = LayOutText(font, c.text, Rect{0, 0, c.width, 100}, c.format);
        ASSERT_EQ(layout.lines.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(layout.lines[i].text, c.lines[i]);
            EXPECT_EQ(layout.lines[i].y, int(i) * font.Height());
        }
    }
}

// A word with no place to break is split between letters. Joining the pieces again must give the
// whole word, so that no letter is lost or doubled at a cut.
TEST(GdiText, AWordWiderThanTheRectangleIsCut) {
    const Font font;
    const QString word = "Abcdefghijklmnopqrstuvwxyz";
    const TextLayout layout = LayOutText(font, word, Rect{0, 0, 30, 100}, TextWordBreak);
    ASSERT_GT(layout.lines.size(), 1u);
    QString joined;
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, 30);
        joined += line.text;
    }
    EXPECT_EQ(joined, word);
}

TEST(GdiText, CalcTextRectMeasuresWithoutDrawing) {
    // The bitmap is smaller than the rectangles below, which must not limit the measuring.
    auto bmp = Filled(10, 10, kSlate);
    DC dc(*bmp);
    const Size extent = dc.GetTextExtent("Loading");
    EXPECT_EQ(extent.height, Font().Height());
    // The left and top stay as given, while the right and bottom shrink from 300 to the size of
    // the text.
    EXPECT_EQ(dc.CalcTextRect("Loading", {5, 6, 300, 300}, TextSingleLine),
              (Rect{5, 6, 5 + extent.width, 6 + extent.height}));
    const Rect wrapped = dc.CalcTextRect("Can't load file.", {0, 0, 50, 30}, TextWordBreak | TextCenter);
    // The height is a whole number of lines, and more than one of them.
    EXPECT_EQ(wrapped.Height() % Font().Height(), 0);
    EXPECT_GT(wrapped.Height(), Font().Height());
    EXPECT_LE(wrapped.Width(), 50);
    // Empty text gives an empty rectangle at the given corner, not one line of height.
    EXPECT_EQ(dc.CalcTextRect("", {3, 4, 50, 30}, 0), (Rect{3, 4, 3, 4}));
    EXPECT_EQ(ChangedBox(*bmp, *Filled(10, 10, kSlate)), Rect{});
}

// White text over any background: each pixel moves towards white by the same coverage it gets over black.
TEST(GdiText, TransparentTextBlendsOnAnyBackground) {
    const Font font("Tahoma", 14, 800);
    auto draw = [&](Bitmap& bmp) {
        DC dc(bmp);
        dc.SetFont(font);
        dc.SetBackgroundMode(BackgroundMode::Transparent);
        dc.SetTextColor(kWhite);
        dc.TextOut(3, 2, "IMG_0042.JPG");
    };
    // White over black leaves the coverage itself in each channel, so this bitmap serves as the
    // mask for the comparison below.
    auto overBlack = Filled(110, 20, RGB(0, 0, 0));
    auto overPicture = Numbered(110, 20);
    // Stays undrawn, because the colours beneath the text are gone from overPicture after drawing.
    auto picture = Numbered(110, 20);
    draw(*overBlack);
    draw(*overPicture);
    int partial = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 110; ++x) {
            const int a = overBlack->Row(y)[x * 3];  // coverage, 0 ... 255
            if (a > 0 && a < 255) ++partial;
            for (int ch = 0; ch < 3; ++ch) {
                const int under = picture->Row(y)[x * 3 + ch];
                // Adding 127 rounds the division to the nearest value. A channel of 99 under a
                // coverage of 128 gives 99 + (156 * 128 + 127) / 255 = 99 + 78 = 177.
                const int want = under + ((255 - under) * a + 127) / 255;
                ASSERT_NEAR(overPicture->Row(y)[x * 3 + ch], want, 1) << x << "," << y;
            }
        }
    }
    EXPECT_GT(partial, 20);  // antialiased, not bilevel
}

TEST(GdiText, OpaqueTextPaintsItsCell) {
    const Color back = RGB(223, 158, 111);
    const Drawn d = DrawOnSlate(80, 30, [&](DC& dc) {
        dc.SetBackgroundMode(BackgroundMode::Opaque);
        dc.SetBackgroundColor(back);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(4, 5, " DSC01234.jpg");
    });
    // Measured with the default font, which the drawing above uses as well. Measuring needs no
    // room, so one pixel is enough.
    const Size extent = DC(*Filled(1, 1, kSlate)).GetTextExtent(" DSC01234.jpg");
    EXPECT_EQ(d.ink, (Rect{4, 5, 4 + extent.width, 5 + extent.height}));
    // The text begins with a space, so its first corner shows only background.
    EXPECT_EQ(Pixel(*d.bitmap, 4, 5), back);
    // The last pixel of the cell: 4 + width - 1 across and 5 + height - 1 down.
    EXPECT_EQ(Pixel(*d.bitmap, 3 + extent.width, 4 + extent.height), back);
}

TEST(GdiText, TextStaysInsideTheClipBox) {
    const Rect clip{0, 0, 30, 9};
    const Drawn d = DrawOnSlate(80, 30, [&](DC& dc) {
        dc.SetClipBox(clip);
        dc.TextOut(2, 2, "Loading pictures");
    });
    ASSERT_FALSE(d.ink.IsEmpty());
    EXPECT_EQ(d.ink.Intersect(clip), d.ink);
    // The ink reaches the clip's edge, so the text was cut there and not left out or shortened by
    // whole letters.
    EXPECT_EQ(d.ink.right, 30);
}

// The outlined text of the picture views: black at the 25 offsets of a 5 x 5 square, then white.
TEST(GdiText, OutlineBuiltFromTransparentTextSurroundsTheWhiteText) {
    const Font font("Tahoma", 14, 800);
    auto outlined = [&](bool withOutline) {
        return DrawOnSlate(120, 30, [&](DC& dc) {
            dc.SetFont(font);
            if (withOutline) {
                dc.SetTextColor(RGB(0, 0, 0));
                for (int i = -2; i <= 2; ++i)
                    for (int j = -2; j <= 2; ++j) dc.TextOut(10 + i, 8 + j, "No Picture Files");
            }
            dc.SetTextColor(kWhite);
            dc.TextOut(10, 8, "No Picture Files");
        });
    };
    const Drawn plain = outlined(false);
    const Drawn framed = outlined(true);
    // The black copies reach two pixels further on each side than the white text.
    EXPECT_EQ(framed.ink, plain.ink.Inflate(2));
    // Where the white text covers fully it is pure white; the outline is pure black somewhere around it.
    int white = 0, black = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 120; ++x) {
            // Pure white in the plain drawing marks full coverage. The white text is drawn last,
            // so it has to hide the outline at those pixels.
            if (Pixel(*plain.bitmap, x, y) == kWhite) {
                ++white;
                EXPECT_EQ(Pixel(*framed.bitmap, x, y), kWhite);
            }
            if (Pixel(*framed.bitmap, x, y) == RGB(0, 0, 0)) ++black;
        }
    }
    EXPECT_GT(white, 30);
    EXPECT_GT(black, white);
}

// Masks are kept for reuse; a different text or font must never get another's glyphs.
TEST(GdiText, ReusedMasksBelongToTheirTextAndFont) {
    const Font bold("Tahoma", 14, 800), small("Tahoma", -9, 400);
    auto draw = [](const Font& font, const QString& text) {
        return DrawOnSlate(100, 20,
                           [&](DC& dc) {
                               dc.SetFont(font);
                               dc.TextOut(1, 1, text);
                           })
            .bitmap;
    };
    const auto alpha = draw(bold, "Alpha");
    // Both words have five letters, so a mask picked by font and length alone would fail here.
    EXPECT_FALSE(gdifixtures::SamePixels(*alpha, *draw(bold, "Omega")));
    EXPECT_FALSE(gdifixtures::SamePixels(*alpha, *draw(small, "Alpha")));
    // Drawn once more after another text and another font, the first must come out the same.
    EXPECT_TRUE(gdifixtures::SamePixels(*alpha, *draw(bold, "Alpha")));
}

// A line far wider than any screen is rasterised only where it can be seen, and looks the same there.
TEST(GdiText, VeryWideLineShowsLikeItsBeginning) {
    const QString longLine = QString("Wide ").repeated(2000);
    const Drawn whole = DrawOnSlate(60, 20, [&](DC& dc) { dc.TextOut(2, 2, longLine); });
    // Forty characters already run past the 60 pixel bitmap, so the remaining 9960 can make no
    // visible difference.
    const Drawn start = DrawOnSlate(60, 20, [&](DC& dc) { dc.TextOut(2, 2, longLine.left(40)); });
    ASSERT_FALSE(whole.ink.IsEmpty());
    EXPECT_TRUE(gdifixtures::SamePixels(*whole.bitmap, *start.bitmap));
}
