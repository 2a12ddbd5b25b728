#include <gtest/gtest.h>

#include "StripFixtures.h"
#include "platform/gdi/Bitmap.h"
#include "views/OutlinedText.h"

#include <utility>

namespace {

// A second line's outline must not cover what reaches below the first line: the underscore of
// "IMG_0001.jpg" kept every white pixel it had alone.
TEST(OutlinedText, ALineBelowLeavesTheUnderscoreOfTheLineAbove) {
    const platform::Font font(QStringLiteral("Tahoma"), 14, 800);
    const auto alone = platform::Bitmap::Create(120, 40);
    const auto both = platform::Bitmap::Create(120, 40);
    {
        platform::DC dc(*alone);
        DrawOutlinedLines(dc, font, {{QStringLiteral("IMG_0001.jpg"), {3, 2}}});
    }
    {
        platform::DC dc(*both);
        DrawOutlinedLines(dc, font, {{QStringLiteral("IMG_0001.jpg"), {3, 2}}, {QStringLiteral("2000x1000"), {3, 15}}});
    }
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            if (viewtest::PixelAt(*alone, x, y) != platform::RGB(255, 255, 255)) continue;
            ++white;
            EXPECT_EQ(viewtest::PixelAt(*both, x, y), platform::RGB(255, 255, 255)) << x << "," << y;
        }
    EXPECT_GT(white, 0);
}

// The rows a line's white text takes, drawn alone.
std::pair<int, int> WhiteRows(const platform::Font& font, const QString& text, int top) {
    const auto bitmap = platform::Bitmap::Create(160, 60);
    platform::DC dc(*bitmap);
    DrawOutlinedLines(dc, font, {{text, {3, top}}});
    int first = -1, last = -1;
    for (int y = 0; y < bitmap->Height(); ++y)
        for (int x = 0; x < bitmap->Width(); ++x)
            if (viewtest::PixelAt(*bitmap, x, y) == platform::RGB(255, 255, 255)) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

// The line below keeps at least the outline's two black rows between the name's underscore and the
// size, so that the underscore does not read as a mark over the size.
TEST(OutlinedText, TheLineBelowIsClearOfTheUnderscoreAbove) {
    const platform::Font font(QStringLiteral("Tahoma"), 14, 800);
    const auto name = WhiteRows(font, QStringLiteral("IMG_0001.jpg"), 2);
    const auto size = WhiteRows(font, QStringLiteral("1200x900 at 100 %"), OutlinedLineBelow(font, 2));
    ASSERT_GE(name.first, 0);
    ASSERT_GE(size.first, 0);
    EXPECT_GE(size.first - name.second, 3) << name.second << " " << size.first;
}

}  // namespace
