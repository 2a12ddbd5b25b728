#include "dialogs/ResizeFields.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace dialogs {

namespace {

// a * b / c in 64 bits, truncated, kept within int: typed values reach INT_MAX and sides 65535.
int MulDiv(int64_t a, int64_t b, int64_t c) {
    // An original side of 0 gives 0 here instead of a division by zero.
    if (c <= 0) return 0;
    const int64_t v = a * b / c;
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// Nearest whole percent of `value` pixels of a side of `orig` pixels.
int ToPercent(int value, int orig) {
    if (orig <= 0) return 0;
    // Adding half the divisor before dividing rounds to the nearest: 50 of 640 is (10000 + 640) /
    // 1280 = 8, where the exact value is 7.8.
    const int64_t v = (200 * int64_t(value) + orig) / (2 * int64_t(orig));
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

bool InRange(int v, SizeRange r) {
    return v >= r.min && v <= r.max;
}

}  // namespace

SizeRange PercentRange(int orig) {
    if (orig <= 0) return kPixelRange;
    // For a side of 640 this gives 2 ... 312, which is 12 ... 1996 pixels once converted back.
    return {1000 / orig + 1, 200000 / orig};
}

SizeRange WidthRange(const ResizeFields& f) {
    return f.percent ? PercentRange(f.origWidth) : kPixelRange;
}

SizeRange HeightRange(const ResizeFields& f) {
    return f.percent ? PercentRange(f.origHeight) : kPixelRange;
}

int ClampToRange(int value, SizeRange range) {
    if (value > range.max) value = range.max;
    if (value < range.min) value = range.min;
    return value;
}

namespace {

// The side that follows the other with the aspect kept, before any limit.
int HeightFor(const ResizeFields& f, int width) {
    return f.percent ? width : MulDiv(f.origHeight, width, f.origWidth);
}

int WidthFor(const ResizeFields& f, int height) {
    return f.percent ? height : MulDiv(f.origWidth, height, f.origHeight);
}

// The height follows the width; where that takes it over its upper limit it stops there, and the
// width follows it back (as far as its own limits let it). Under the lower limit it may go: 10 x 7
// of a 640 x 480 picture can be made, and a thin picture keeps its ratio only so.
void KeepAspectFromWidth(ResizeFields& f) {
    const int height = HeightFor(f, f.width);
    f.height = std::min(height, HeightRange(f).max);
    if (f.height != height) f.width = ClampToRange(WidthFor(f, f.height), WidthRange(f));
}

void KeepAspectFromHeight(ResizeFields& f) {
    const int width = WidthFor(f, f.height);
    f.width = std::min(width, WidthRange(f).max);
    if (f.width != width) f.height = ClampToRange(HeightFor(f, f.width), HeightRange(f));
}

}  // namespace

// While a side is typed the other follows up to its upper limit; the typed one is not changed under
// the user's fingers (leaving the edit does that).
void WidthChanged(ResizeFields& f) {
    if (!f.keepAspect || !InRange(f.width, WidthRange(f))) return;
    f.height = std::min(HeightFor(f, f.width), HeightRange(f).max);
}

void HeightChanged(ResizeFields& f) {
    if (!f.keepAspect || !InRange(f.height, HeightRange(f))) return;
    f.width = std::min(WidthFor(f, f.height), WidthRange(f).max);
}

void LeaveWidth(ResizeFields& f) {
    const int clamped = ClampToRange(f.width, WidthRange(f));
    const bool followerEscapes = f.keepAspect && HeightFor(f, clamped) > HeightRange(f).max;
    if (clamped == f.width && !followerEscapes) return;
    f.width = clamped;
    if (f.keepAspect) KeepAspectFromWidth(f);
}

void LeaveHeight(ResizeFields& f) {
    const int clamped = ClampToRange(f.height, HeightRange(f));
    const bool followerEscapes = f.keepAspect && WidthFor(f, clamped) > WidthRange(f).max;
    if (clamped == f.height && !followerEscapes) return;
    f.height = clamped;
    if (f.keepAspect) KeepAspectFromHeight(f);
}

void AspectChanged(ResizeFields& f) {
    if (f.keepAspect) KeepAspectFromWidth(f);
}

void ChoosePixels(ResizeFields& f) {
    if (!f.percent) return;
    f.percent = false;
    f.width = MulDiv(f.origWidth, f.width, 100);
    f.height = MulDiv(f.origHeight, f.height, 100);
}

void ChoosePercent(ResizeFields& f) {
    if (f.percent) return;
    f.percent = true;
    f.width = ToPercent(f.width, f.origWidth);
    f.height = ToPercent(f.height, f.origHeight);
}

void ApplyPreset(ResizeFields& f, int presetWidth, int presetHeight) {
    f.width = f.percent ? MulDiv(presetWidth, 100, f.origWidth) : presetWidth;
    if (f.keepAspect)
        KeepAspectFromWidth(f);
    else
        f.height = f.percent ? MulDiv(presetHeight, 100, f.origHeight) : presetHeight;
}

void ApplyOriginal(ResizeFields& f) {
    f.width = f.percent ? 100 : f.origWidth;
    f.height = f.percent ? 100 : f.origHeight;
}

void ResultSize(ResizeFields& f, ResizeEdit focused, int& newWidth, int& newHeight) {
    // Only the focused edit is clamped; the other value is used as it stands.
    if (focused == ResizeEdit::Width) LeaveWidth(f);
    if (focused == ResizeEdit::Height) LeaveHeight(f);
    newWidth = f.percent ? MulDiv(f.origWidth, f.width, 100) : f.width;
    newHeight = f.percent ? MulDiv(f.origHeight, f.height, 100) : f.height;
    // Truncation can reach 0: a side of 1 pixel at 50 % is 50 / 100 = 0, raised to 1.
    newWidth = std::max(newWidth, 1);
    newHeight = std::max(newHeight, 1);
}

}  // namespace dialogs
