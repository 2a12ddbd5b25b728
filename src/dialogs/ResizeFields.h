#pragma once

namespace dialogs {

// The size fields of the resize dialog and the arithmetic of its handlers, apart from the controls.
// Widths and heights are in the current unit: pixels, or percent of the picture's own size.
struct ResizeFields {
    int origWidth = 0;   // W0
    int origHeight = 0;  // H0
    int width = 0;
    int height = 0;
    bool keepAspect = true;
    bool percent = false;
};

struct SizeRange {
    int min;
    int max;
};

constexpr SizeRange kPixelRange{10, 2000};
// Just over 10 to 2000 pixels of a side of `orig` pixels, in percent: (1000 / orig + 1) ... (200000 / orig).
SizeRange PercentRange(int orig);
// The ranges of the two edits in the current unit.
SizeRange WidthRange(const ResizeFields& f);
SizeRange HeightRange(const ResizeFields& f);
// Into the range; when the lower limit exceeds the upper one, the lower limit wins.
int ClampToRange(int value, SizeRange range);

// The width was changed (typed, stepped or set): with the aspect kept and the width inside its range,
// the height follows, up to its own upper limit. HeightChanged the other way round.
void WidthChanged(ResizeFields& f);
void HeightChanged(ResizeFields& f);
// An edit loses the focus: its value is pulled into its range, and when that changed it, the other
// side follows as after any change (typing 5 on 640 x 480 gives 10 x 7). Where the side that follows
// would pass its upper limit, it stops there and this side follows it back (width 2000 on 40 x 4000
// gives 20 x 2000).
void LeaveWidth(ResizeFields& f);
void LeaveHeight(ResizeFields& f);
// "Maintain aspect ratio" was clicked (f.keepAspect holds the new state): when now on, the height
// follows the width, held at its upper limit as on leaving an edit.
void AspectChanged(ResizeFields& f);
// "Pixels" / "Percent" clicked: converts both values when the unit changes. Percent rounds to the
// nearest, so 640 pixels of 640 are 100 %, and 50 of 50 stay 100 % (not 102).
void ChoosePixels(ResizeFields& f);
void ChoosePercent(ResizeFields& f);
// A preset button (320 x 240, 640 x 480, 800 x 600); with the aspect kept, the height follows, held
// at its upper limit.
void ApplyPreset(ResizeFields& f, int presetWidth, int presetHeight);
// "Original": the picture's own size.
void ApplyOriginal(ResizeFields& f);
enum class ResizeEdit { None, Width, Height };
// OK: the edit that still has the focus is pulled into its range as losing the focus would (Enter
// confirms without leaving it), then the size in pixels, never below 1.
void ResultSize(ResizeFields& f, ResizeEdit focused, int& newWidth, int& newHeight);

}  // namespace dialogs
