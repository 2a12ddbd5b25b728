/*
 * Keeps the two size fields and their unit consistent while they are edited. A change to one side
 * passes to the other only if the aspect is kept and the value is in range, so half-typed numbers
 * disturb nothing; losing the focus clamps first and then passes the change on. Unit switches,
 * presets and the final size work on the same caller-owned struct, in integer arithmetic.
 */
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

void WidthChanged(ResizeFields& f) {
    if (!f.keepAspect || !InRange(f.width, WidthRange(f))) return;
    f.height = f.percent ? f.width : MulDiv(f.origHeight, f.width, f.origWidth);
}

void HeightChanged(ResizeFields& f) {
    if (!f.keepAspect || !InRange(f.height, HeightRange(f))) return;
    f.width = f.percent ? f.height : MulDiv(f.origWidth, f.height, f.origHeight);
}

void LeaveWidth(ResizeFields& f) {
    const int clamped = ClampToRange(f.width, WidthRange(f));
    if (clamped == f.width) return;
    f.width = clamped;
    // The clamped value passes WidthChanged's range check, unless the limits are inverted; then
    // the height stays as it was.
    WidthChanged(f);
}

void LeaveHeight(ResizeFields& f) {
    const int clamped = ClampToRange(f.height, HeightRange(f));
    if (clamped == f.height) return;
    f.height = clamped;
    HeightChanged(f);
}

void AspectChanged(ResizeFields& f) {
    if (!f.keepAspect) return;
    // Unlike WidthChanged, this follows the width even when it is out of range.
    f.height = f.percent ? f.width : MulDiv(f.origHeight, f.width, f.origWidth);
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
    if (f.percent) {
        f.width = MulDiv(presetWidth, 100, f.origWidth);
        f.height = f.keepAspect ? f.width : MulDiv(presetHeight, 100, f.origHeight);
    } else {
        f.width = presetWidth;
        // With the aspect kept only the preset's width counts: 800 x 600 on a 1000 x 500 picture
        // gives 800 x 400.
        f.height = f.keepAspect ? MulDiv(f.origHeight, presetWidth, f.origWidth) : presetHeight;
    }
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
