#include <gtest/gtest.h>

#include "StripFixtures.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "views/RatingStars.h"

namespace {

// The dark strip of a rating's stars in the thumbnail's bottom left: as wide as the stars, none
// without a rating, and never outside the thumbnail.
TEST(RatingStars, AStripAsWideAsTheStarsInsideTheThumbnail) {
    auto width = [](int stars) {
        const auto bitmap = platform::Bitmap::Create(120, 60);
        platform::DC dc(*bitmap);
        dc.FillRect({0, 0, 120, 60}, platform::RGB(255, 255, 255));
        dc.SetFont(platform::Font(QStringLiteral("Tahoma"), 8, 400));
        views::DrawRatingStars(dc, {10, 10, 110, 50}, stars);
        int dark = 0, outside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool black = viewtest::PixelAt(*bitmap, x, y) == platform::RGB(0, 0, 0);
                if (black && y == 49) ++dark;
                if (black && (x < 10 || x >= 110 || y < 10 || y >= 50)) ++outside;
            }
        EXPECT_EQ(outside, 0) << stars;
        return dark;
    };
    EXPECT_EQ(width(0), 0);
    const int three = width(3), five = width(5);
    EXPECT_GT(three, 0);
    EXPECT_GT(five, three);
    EXPECT_EQ(width(9), five) << "five at the most";
}

}  // namespace
