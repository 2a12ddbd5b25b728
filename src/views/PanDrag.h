#pragma once

#include "platform/gdi/Geometry.h"

class COvViewDoc;
struct PixelBuffer;

// True when the album's current picture at its zoom is larger than the `cw` x `ch` view either way,
// so that a drag pans it.
bool CurrentOverflows(const COvViewDoc* album, int cw, int ch);

// Panning by dragging the picture: the stylus moving from `from` to `to` moves the album's pan offsets
// the other way, on each axis where the scaled picture overflows the `cw` x `ch` view, as far as it
// overflows. `from` then follows the stylus: that movement is accounted for.
void FollowPanDrag(COvViewDoc& album, const PixelBuffer& px, int cw, int ch, platform::Point& from,
                   platform::Point to);
// The end of a drag: the offsets as FollowPanDrag leaves them, and 0 on an axis where the picture fits.
void EndPanDrag(COvViewDoc& album, const PixelBuffer& px, int cw, int ch, platform::Point from,
                platform::Point to);
