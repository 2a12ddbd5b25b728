#include "views/PanDrag.h"

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "views/PicturePlacement.h"

bool CurrentOverflows(const COvViewDoc* album, int cw, int ch) {
    const Image* picture = album ? album->GetCurrentPicture() : nullptr;
    if (!picture) return false;
    const float s = album->m_zoomFactor;
    const PixelBuffer& px = album->ShownPixels(*picture);
    return ScaledLarger(px.width, s, cw) || ScaledLarger(px.height, s, ch);
}

void FollowPanDrag(COvViewDoc& album, const PixelBuffer& px, int cw, int ch, platform::Point& from,
                   platform::Point to) {
    const float s = album.m_zoomFactor;
    if (ScaledLarger(px.width, s, cw)) {
        // Dragging left raises the offset: from pan 50, moving from x = 100 to 80 gives 70 before
        // clamping.
        album.m_panX = ClampPan(album.m_panX - to.x + from.x, px.width, s, cw);
        // Without this the next call would apply the same movement again.
        from.x = to.x;
    }
    if (ScaledLarger(px.height, s, ch)) {
        album.m_panY = ClampPan(album.m_panY - to.y + from.y, px.height, s, ch);
        from.y = to.y;
    }
}

void EndPanDrag(COvViewDoc& album, const PixelBuffer& px, int cw, int ch, platform::Point from,
                platform::Point to) {
    const float s = album.m_zoomFactor;
    // The anchor is a copy here, so the caller must reset its own.
    album.m_panX =
        ScaledLarger(px.width, s, cw) ? ClampPan(album.m_panX - to.x + from.x, px.width, s, cw) : 0;
    album.m_panY =
        ScaledLarger(px.height, s, ch) ? ClampPan(album.m_panY - to.y + from.y, px.height, s, ch) : 0;
}
