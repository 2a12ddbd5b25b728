/*
 * Draws the album's current picture at its zoom and pan, lays the info text and a band of
 * thumbnails over it, and loads missing pictures in idle time. The shared state lives in the
 * album: current index, zoom, pan and the pictures. Taps and jumps go through SetCurrent, and
 * OnUpdate repaints a visible view when the album calls it. DrawStrip and OnStylusDown rely on the
 * same cell geometry, so change them together.
 */
#include "app/frame/StandInStripView.h"

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/StretchCopy.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace {

const platform::Color kBackground = platform::RGB(70, 70, 100);

// Source and destination spans of one axis of the picture placement.
struct Span {
    int src, srcLen, dst, dstLen;
};

// Works on one axis, so OnDraw calls it for x and again for y. A picture larger than the client
// fills it, with the pan held between 0 and the overhang: size 1000, client 240, scale 0.5 and pan
// 400 leave an overhang of 260, so the source starts at 520 and takes 480, ending at 1000. A
// smaller one is shown whole and centred.
Span Place(int size, int client, float scale, int pan) {
    const float scaled = scale * float(size);
    if (scaled > float(client)) {
        int p = pan > 0 ? pan : 0;
        if (!(float(p) < scaled - float(client))) p = int(scaled - float(client));
        return {int(float(p) / scale), int(float(client) / scale), 0, client};
    }
    return {0, size, int((float(client) - scaled) * 0.5f), int(scaled)};
}

void OutlinedText(platform::DC& dc, int x, int y, const QString& text) {
    dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
    dc.SetTextColor(platform::RGB(0, 0, 0));
    // Eight black copies around the position make the outline; the white text must come last to
    // lie on top.
    for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2)
            if (dx || dy) dc.TextOut(x + dx, y + dy, text);
    dc.SetTextColor(platform::RGB(255, 255, 255));
    dc.TextOut(x, y, text);
}

}  // namespace

CStandInStripView::CStandInStripView(COvViewDoc& album, FrameHost& host, bool mini, QWidget* parent)
    : ViewWidget(parent), album_(album), host_(host), mini_(mini) {
    album_.AddView(this);
}

CStandInStripView::~CStandInStripView() {
    // Pairs with AddView in the constructor, so the album must outlive this view.
    album_.RemoveView(this);
}

void CStandInStripView::OnUpdate(CDocumentView*) {
    if (isVisible()) Invalidate();
}

bool CStandInStripView::ScrollToPicture(int index, int /*speed*/) {
    if (album_.GetPictureCount() == 0 || index < 0 || index >= album_.GetPictureCount()) return false;
    album_.SetCurrent(index, true);
    return true;
}

bool CStandInStripView::RunIdleWork(long count) {
    // Counts below 3 do no work. After that a call makes at most one load, and neighbours wait
    // until no existing picture lacks its thumbnail.
    if (count < 3) return true;
    if (!host_.IdleWorkEnabled()) return false;
    auto& pictures = album_.GetPictures();
    for (auto& picture : pictures) {
        if (picture->m_exists && !picture->m_thumbnailLoaded) {
            picture->LoadThumbnail();
            Invalidate();
            return false;
        }
    }
    const int mode = host_.ViewMode();
    if (mode == res::ID_VIEW_THUMBNAILS || mode == res::ID_VIEW_ORGANIZER || pictures.empty()) return false;
    const int current = album_.m_current;
    for (int i : {current - 1, current + 1}) {
        if (i < 0 || i >= int(pictures.size())) continue;
        Image& p = *pictures[size_t(i)];
        if (p.m_exists && !p.m_loaded) {
            album_.EnsurePictureLoaded(i);
            return false;
        }
    }
    return false;
}

void CStandInStripView::OnDraw(platform::Bitmap& surface) {
    platform::DC dc(surface);
    const int cw = surface.Width(), ch = surface.Height();
    if (album_.GetPictureCount() == 0) {
        dc.FillRect({0, 0, cw, ch}, kBackground);
        dc.SetFont(platform::Font(QStringLiteral("Tahoma"), 13, 700));
        OutlinedText(dc, 5, 5, res::LoadString(65109));
        return;
    }
    Image* picture = album_.GetCurrentPicture();
    if (!picture->m_loaded) album_.EnsurePictureLoaded(album_.m_current);
    const PixelBuffer* pixels = picture->m_pixels;
    if (picture->m_loaded && pixels && pixels->bitmap) {
        const float s = album_.m_zoomFactor;
        const Span x = Place(pixels->width, cw, s, album_.m_panX);
        const Span y = Place(pixels->height, ch, s, album_.m_panY);
        platform::StretchCopy(surface, x.dst, y.dst, x.dstLen, y.dstLen, *pixels->bitmap, x.src, y.src,
                              x.srcLen, y.srcLen);
        // The length is tested too because rounding can leave a gap without an offset: a scaled
        // width of 239.5 in 240 gives offset 0 and length 239, so column 239 still needs filling.
        if (x.dst > 0 || x.dstLen < cw) {
            dc.FillRect({0, 0, x.dst, ch}, kBackground);
            dc.FillRect({x.dst + x.dstLen, 0, cw, ch}, kBackground);
        }
        if (y.dst > 0 || y.dstLen < ch) {
            dc.FillRect({0, 0, cw, y.dst}, kBackground);
            dc.FillRect({0, y.dst + y.dstLen, cw, ch}, kBackground);
        }
    } else {
        dc.FillRect({0, 0, cw, ch}, kBackground);
        dc.SetFont(platform::Font(QStringLiteral("Tahoma"), 13, 700));
        OutlinedText(dc, 5, 40, res::LoadString(picture->m_exists ? 65111 : 65110));
    }
    if (host_.ShowInfo()) {
        dc.SetFont(platform::Font(QStringLiteral("Tahoma"), 12, 700));
        OutlinedText(dc, 3, 2, picture->m_name);
        if (pixels) OutlinedText(dc, 3, 15, QStringLiteral("%1x%2").arg(pixels->width).arg(pixels->height));
    }
    DrawStrip(surface);
}

// A frosted band over the bottom rows with the thumbnails centred on the current picture.
void CStandInStripView::DrawStrip(platform::Bitmap& surface) {
    const int cw = surface.Width(), ch = surface.Height();
    const int top = ch - StripHeight();
    // A surface lower than the strip gets none, as the rows would start above it.
    if (top < 0) return;
    for (int y = top; y < ch; ++y) {
        uint8_t* row = surface.Row(y);
        // Averages each colour byte with 220, so 0 becomes 110 and 255 becomes 237; the sum is an
        // int and cannot wrap.
        for (int i = 0; i < cw * 3; ++i) row[i] = uint8_t((row[i] + 220) / 2);
    }
    platform::DC dc(surface);
    dc.FillRect({0, top, cw, top + 1}, platform::RGB(0, 0, 0));
    const int pitch = Pitch();
    const int cell = pitch - 10;
    const int centre = cw / 2;
    const auto& pictures = album_.GetPictures();
    for (int i = 0; i < int(pictures.size()); ++i) {
        // In a normal strip 240 wide the pitch is 60 and the cell 50, so the current cell starts
        // at 95 and the next at 155.
        const int left = centre + (i - album_.m_current) * pitch - cell / 2;
        if (left + cell < 0 || left >= cw) continue;
        const int cellTop = top + (StripHeight() - cell) / 2;
        const platform::Rect frame{left - 2, cellTop - 2, left + cell + 2, cellTop + cell + 2};
        dc.FillRect(frame, i == album_.m_current ? platform::RGB(195, 125, 3) : platform::RGB(90, 90, 120));
        dc.FillRect({left, cellTop, left + cell, cellTop + cell}, kBackground);
        const Image& p = *pictures[size_t(i)];
        const PixelBuffer* px = p.m_pixels;
        if (p.m_thumbnailLoaded && px && px->thumbBitmap && px->thumbWidth && px->thumbHeight) {
            // The smaller ratio keeps the proportions: a 100 by 50 thumbnail in a cell of 50
            // becomes 50 by 25. The test above keeps zero sizes out of the division.
            const float s = std::min(float(cell) / px->thumbWidth, float(cell) / px->thumbHeight);
            const int w = int(px->thumbWidth * s), h = int(px->thumbHeight * s);
            platform::StretchCopy(surface, left + (cell - w) / 2, cellTop + (cell - h) / 2, w, h,
                                  *px->thumbBitmap, 0, 0, px->thumbWidth, px->thumbHeight);
        }
    }
}

void CStandInStripView::OnStylusDown(QPoint p) {
    const int top = ClientHeight() - StripHeight();
    if (p.y() < top || album_.GetPictureCount() == 0) return;
    const int offset = p.x() - ClientWidth() / 2 + Pitch() / 2;
    // Rounds down, not towards zero, so a tap just left of the current slot moves back. At width
    // 240 and pitch 60, x from 90 to 149 is step 0, while x 89 gives offset -1 and step -1.
    const int step = offset >= 0 ? offset / Pitch() : -((-offset + Pitch() - 1) / Pitch());
    const int index = album_.m_current + step;
    if (index >= 0 && index < album_.GetPictureCount() && index != album_.m_current)
        ScrollToPicture(index, 15);
}

bool CStandInStripView::OnKeyDown(int deviceKey) {
    host_.HandleKey(deviceKey);
    return true;
}

}  // namespace app
