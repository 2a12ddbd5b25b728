#include "views/EditedMark.h"

#include <algorithm>

#include "platform/gdi/DC.h"

namespace views {

void DrawEditedMark(platform::DC& dc, const platform::Rect& thumbnail) {
    // A sixth of the thumbnail, so half-size strip cells get a smaller mark; always visible.
    const int side = std::clamp(std::min(thumbnail.Width(), thumbnail.Height()) / 6, 4, 9);
    const platform::Rect mark{thumbnail.right - side, thumbnail.top, thumbnail.right, thumbnail.top + side};
    dc.FillRect(mark.Inflate(1), platform::RGB(255, 255, 255));
    dc.FillRect(mark, kEditedMarkColor);
}

}  // namespace views
