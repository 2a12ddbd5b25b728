#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/ops/Histogram.h"
#include "platform/gdi/Bitmap.h"

namespace dialogs {

constexpr int kBarBins = 256;
constexpr int kBarRows = 100;
using BarHeights = std::array<int64_t, kBarBins>;

// Pixels per bar unit: a bin holding 2 % of the pixels reaches the full height. At least 1, so a
// picture of fewer than 50 pixels shows its bars too.
int64_t BarUnit(int64_t pixels);
// count * 100 / unit for every bin, in 64 bits.
BarHeights MakeBarHeights(const std::array<int64_t, kBarBins>& counts, int64_t pixels);

// Draws one channel's bars into a 256 x 100 bitmap, one column a bin, row 0 of the bars at the bottom:
// above a bar light blue, its top black, below it the bin's colour (black at bin 0 up to the full
// colour at bin 255). A bar of 100 or more fills its column; an empty bin shows a black bottom pixel.
void DrawBars(platform::Bitmap& bars, const BarHeights& heights, HistogramChannel channel);

// The bin shown in column `column` of `width` columns of the 256 bins: the tallest of the bins the
// column covers, so a narrow peak (bin 255 of pure red) is never skipped.
int ShownBin(const BarHeights& heights, int column, int width);
// Copies the bars into (x, y) of `target`, `width` columns of ShownBin each, 100 rows.
void StretchBars(platform::Bitmap& target, int x, int y, int width, const platform::Bitmap& bars,
                 const BarHeights& heights);

// "%.2f" and "%d" with a point for decimals in every language.
QString MeanText(float mean);
QString MedianText(int median);

}  // namespace dialogs
