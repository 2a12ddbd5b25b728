/*
 * Turns the counts of one channel into a picture of bars and copies that picture, squeezed or
 * stretched to a given width, into another bitmap. MakeBarHeights comes first; DrawBars and
 * StretchBars then need the same heights, because the copy chooses its source columns by them.
 * Pixels are three bytes in the order blue, green, red, in the source as in the target.
 */
#include "dialogs/HistogramBars.h"

#include <algorithm>

namespace dialogs {

int64_t BarUnit(int64_t pixels) {
    return std::max<int64_t>(1, pixels / 50);
}

BarHeights MakeBarHeights(const std::array<int64_t, kBarBins>& counts, int64_t pixels) {
    const int64_t unit = BarUnit(pixels);
    BarHeights heights{};
    // For 1000 pixels the unit is 20, so a count of 20 gives height 100 and a count of 50 gives
    // 250. Heights are not capped here; DrawBars just runs out of rows.
    for (int k = 0; k < kBarBins; ++k) heights[size_t(k)] = counts[size_t(k)] * 100 / unit;
    return heights;
}

void DrawBars(platform::Bitmap& bars, const BarHeights& heights, HistogramChannel channel) {
    if (bars.Width() < kBarBins || bars.Height() < kBarRows) return;
    for (int r = 0; r < kBarRows; ++r) {
        // r counts upwards from the foot of the bars while bitmap rows count from the top, so r =
        // 0 goes to row 99.
        uint8_t* row = bars.Row(kBarRows - 1 - r);
        for (int k = 0; k < kBarBins; ++k) {
            const int64_t b = heights[size_t(k)];
            uint8_t blue = 0, green = 0, red = 0;
            if (r > b) {
                red = 170, green = 190, blue = 255;
            } else if (r < b) {
                const uint8_t v = uint8_t(k);
                red = channel == kHistLuminance || channel == kHistRed ? v : 0;
                green = channel == kHistLuminance || channel == kHistGreen ? v : 0;
                blue = channel == kHistLuminance || channel == kHistBlue ? v : 0;
            }
            uint8_t* p = row + 3 * k;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
}

int ShownBin(const BarHeights& heights, int column, int width) {
    if (width <= 0) return 0;
    const int first = int(int64_t(column) * kBarBins / width);
    // The end is rounded up so that a partly covered bin counts too. With 204 columns, column 0
    // covers bins 0 and 1, and column 203 covers 254 and 255; neighbouring columns may share a
    // bin.
    const int last = std::max(first, int((int64_t(column + 1) * kBarBins + width - 1) / width) - 1);
    int shown = first;
    for (int k = first; k <= std::min(last, kBarBins - 1); ++k)
        if (heights[size_t(k)] > heights[size_t(shown)]) shown = k;
    return std::min(shown, kBarBins - 1);
}

void StretchBars(platform::Bitmap& target, int x, int y, int width, const platform::Bitmap& bars,
                 const BarHeights& heights) {
    if (bars.Width() < kBarBins || bars.Height() < kBarRows) return;
    for (int j = 0; j < width; ++j) {
        const int tx = x + j;
        // Columns and rows outside the target are skipped one by one, so a partly visible position
        // still draws the rest.
        if (tx < 0 || tx >= target.Width()) continue;
        const int k = ShownBin(heights, j, width);
        for (int r = 0; r < kBarRows; ++r) {
            const int ty = y + r;
            if (ty < 0 || ty >= target.Height()) continue;
            const uint8_t* s = bars.Row(r) + 3 * k;
            uint8_t* d = target.Row(ty) + 3 * tx;
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

QString MeanText(float mean) {
    return QString::number(double(mean), 'f', 2);
}

QString MedianText(int median) {
    return QString::number(median);
}

}  // namespace dialogs
