#include <gtest/gtest.h>

#include "StripFixtures.h"
#include "platform/gdi/Bitmap.h"
#include "views/OutlinedText.h"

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

}  // namespace
