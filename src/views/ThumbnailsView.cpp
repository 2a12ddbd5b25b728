#include "views/EditedMark.h"
#include "views/ThumbnailsView.h"

#include <QWheelEvent>
#include <algorithm>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "platform/gdi/DC.h"
#include "views/ThumbnailGrid.h"

using platform::Color;
using platform::DC;
using platform::Rect;
using platform::RGB;
using platform::ScrollCode;

namespace {

constexpr Color kBackground = RGB(70, 70, 100);
constexpr Color kCell = RGB(189, 185, 177);
constexpr Color kLabel = RGB(223, 158, 111);
constexpr Color kSelectedCell = RGB(10, 37, 109);
constexpr Color kGreyPen = RGB(128, 128, 128);
constexpr Color kWhitePen = RGB(255, 255, 255);
constexpr Color kDarkPen = RGB(64, 64, 64);

void Pen(DC& dc, Color color) {
    dc.SetPen({platform::PenStyle::Solid, color});
}

}  // namespace

CThumbnailsView::CThumbnailsView(COvViewDoc* album, ViewHost*, QWidget* parent)
    : platform::ViewWidget(parent), m_album(album), m_font(QStringLiteral("Tahoma"), -9, 400) {
    setObjectName(QStringLiteral("thumbnails"));
    platform::DeviceScrollBar* bar = MakeVerticalScrollBar();
    bar->setObjectName(QStringLiteral("thumbnailScrollBar"));
    bar->SetHandler([this](ScrollCode code, int pos) { OnVScroll(code, pos); });
    if (m_album) m_album->AddView(this);
    UpdateScrollRange();
}

CThumbnailsView::~CThumbnailsView() {
    if (m_album) m_album->RemoveView(this);
}

int CThumbnailsView::HitTestGrid(int x, int y) const {
    return grid::HitTest(x, y, m_scrollY, m_album ? m_album->GetPictureCount() : 0);
}

// The position is kept inside the new range, so that after Remove All or in a taller view the grid
// neither shows rows past its end nor hit-tests with an offset nobody sees.
void CThumbnailsView::UpdateScrollRange() {
    const int content = grid::ContentHeight(m_album ? m_album->GetPictureCount() : 0);
    const int client = ClientHeight();
    m_maxScrollY = content - client;
    const int scrollY = std::clamp(m_scrollY, 0, std::max(m_maxScrollY, 0));
    if (scrollY != m_scrollY) {
        m_scrollY = scrollY;
        Invalidate();
    }
    platform::DeviceScrollBar* bar = VerticalScrollBar();
    bar->SetScrollInfo(content, client);
    bar->SetScrollPos(m_scrollY);
    // As the device's bar, it shows only while there is something to scroll.
    ShowVerticalScrollBar(m_maxScrollY > 0);
}

void CThumbnailsView::OnActivateView() {
    UpdateScrollRange();
    const int current = m_album ? int(m_album->m_current) : 0;
    int scrollY = current / grid::kColumns * grid::kRowPitch;
    if (scrollY > m_maxScrollY) scrollY = m_maxScrollY;
    if (scrollY < 0) scrollY = 0;
    if (scrollY != m_scrollY) {
        m_scrollY = scrollY;
        Invalidate();
    }
    m_followed = current;
    VerticalScrollBar()->SetScrollPos(m_scrollY);
}

// The frame lays the view out after showing it: until the first repaint a new size is still part of
// the activation, so the current row is sought again in the final size.
void CThumbnailsView::showEvent(QShowEvent* event) {
    platform::ViewWidget::showEvent(event);
    m_activating = true;
    OnActivateView();
}

void CThumbnailsView::OnSizeChanged() {
    if (m_activating)
        OnActivateView();
    else
        UpdateScrollRange();
}

void CThumbnailsView::OnUpdate(CDocumentView*) {
    UpdateScrollRange();
    FollowCurrent();
    Invalidate();
}

// The menu bar's previous and next buttons and the arrow keys change the current picture while the
// grid shows: when its row has gone out of sight altogether, the grid brings it back to the nearer
// edge. A row still partly in sight stays where it is.
void CThumbnailsView::FollowCurrent() {
    const int current = m_album ? int(m_album->m_current) : 0;
    if (current == m_followed) return;
    m_followed = current;
    if (isHidden()) return;
    const int top = current / grid::kColumns * grid::kRowPitch, bottom = top + grid::kRowPitch;
    int scrollY = m_scrollY;
    if (bottom <= m_scrollY)
        scrollY = top;
    else if (top >= m_scrollY + ClientHeight())
        scrollY = bottom - ClientHeight();
    scrollY = std::clamp(scrollY, 0, std::max(m_maxScrollY, 0));
    if (scrollY == m_scrollY) return;
    m_scrollY = scrollY;
    VerticalScrollBar()->SetScrollPos(m_scrollY);
}

void CThumbnailsView::OnPictureUpdate(CDocumentView*, int index) {
    if (index < 0) {
        Invalidate();
        return;
    }
    const Rect cell = grid::CellRect(index).Offset(0, -m_scrollY);
    InvalidateRect({cell.left, cell.top, cell.right + 1, cell.bottom + 1});
}

void CThumbnailsView::OnVScroll(ScrollCode code, int trackPos) {
    m_activating = false;
    int d = 0;
    switch (code) {
        case ScrollCode::LineUp:
            d = -kLineStep;
            break;
        case ScrollCode::LineDown:
            d = kLineStep;
            break;
        case ScrollCode::PageUp:
            d = -kPageStep;
            break;
        case ScrollCode::PageDown:
            d = kPageStep;
            break;
        case ScrollCode::ThumbTrack:
            d = trackPos - m_scrollY;
            break;
        // The device's bar never asked for the ends; a desktop bar's menu does.
        case ScrollCode::Top:
            d = -m_scrollY;
            break;
        case ScrollCode::Bottom:
            d = m_maxScrollY - m_scrollY;
            break;
        default:
            break;
    }
    d = std::min(d, m_maxScrollY - m_scrollY);
    d = std::max(d, -m_scrollY);
    if (d == 0) return;
    m_scrollY += d;
    ScrollWindow(-d);
    VerticalScrollBar()->SetScrollPos(m_scrollY);
    UpdateInvalid();
}

void CThumbnailsView::wheelEvent(QWheelEvent* event) {
    const int lines = m_wheel.Take(*event, kLineStep);
    for (int i = 0; i < std::abs(lines); ++i) OnVScroll(lines > 0 ? ScrollCode::LineUp : ScrollCode::LineDown, 0);
    event->accept();
}

void CThumbnailsView::OnStylusUp(QPoint p) {
    if (m_album) m_album->SetCurrent(HitTestGrid(p.x(), p.y()), true);
}

// Only the box being repainted is drawn, through one off-screen bitmap of its size, from the first
// row that reaches it to the first cell below it.
void CThumbnailsView::OnDraw(platform::Bitmap& surface) {
    m_activating = false;
    const Rect box = PaintBox();
    platform::EnsureBitmap(m_offscreen, box.Width(), box.Height(), surface.Scale());
    DC window(surface);
    // Without memory for the off-screen copy the repaint goes straight onto the window.
    platform::Bitmap& canvas = m_offscreen ? *m_offscreen : surface;
    const int ox = m_offscreen ? -box.left : 0, oy = m_offscreen ? -box.top : 0;
    DC dc(canvas);
    if (!m_offscreen) dc.SetClipBox(box);
    dc.FillRect({ox + box.left, oy + box.top, ox + box.right, oy + box.bottom}, kBackground);
    dc.SetFont(m_font);
    const int count = m_album ? m_album->GetPictureCount() : 0;
    const int firstRow = std::max(0, (box.top + m_scrollY) / grid::kRowPitch - 1);
    for (int i = firstRow * grid::kColumns; i < count; ++i) {
        const Rect cell = grid::CellRect(i).Offset(ox, oy - m_scrollY);
        if (cell.bottom < 0 || cell.right < 0) continue;
        if (cell.top > oy + box.bottom) break;
        DrawCell(dc, i, cell.left, cell.top);
    }
    if (m_offscreen) window.BitBlt(box.left, box.top, box.Width(), box.Height(), *m_offscreen, 0, 0);
}

void CThumbnailsView::DrawCell(DC& dc, int index, int left, int top) {
    const Image& picture = *m_album->m_pictures[size_t(index)];
    const int right = left + grid::kCellWidth, bottom = top + grid::kCellHeight;
    const int separator = top + grid::kPictureRows;
    dc.FillRect({left, top, right, bottom}, m_album->IsPictureSelected(index) ? kSelectedCell : kCell);
    Pen(dc, kDarkPen);
    dc.MoveTo(left, separator);
    dc.LineTo(right, separator);
    dc.LineTo(right, top);
    dc.MoveTo(left, separator);
    dc.LineTo(left, bottom);

    const Rect label{left, separator + 1, right, bottom};
    dc.FillRect(label, kLabel);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBackgroundColor(kLabel);
    dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
    dc.DrawText(QLatin1Char(' ') + picture.m_name, label, 0);

    Pen(dc, kWhitePen);
    dc.MoveTo(left, bottom);
    dc.LineTo(right - 1, bottom);
    dc.LineTo(right - 1, top + grid::kPictureRows - 1);

    const PixelBuffer& px = *picture.m_pixels;
    if (!picture.m_thumbnailLoaded || !px.thumbBitmap) return;
    // A record whose sizes disagree with its bitmap must not read past the bitmap.
    const int w = std::min<int>(px.thumbWidth, px.thumbBitmap->Width());
    const int h = std::min<int>(px.thumbHeight, px.thumbBitmap->Height());
    const platform::Point at = grid::ThumbnailOrigin(left, top, w, h);
    dc.BitBlt(at.x, at.y, w, h, *px.thumbBitmap, 0, 0);
    if (picture.HasUnsavedChanges()) views::DrawEditedMark(dc, {at.x, at.y, at.x + w, at.y + h});
    Pen(dc, kGreyPen);
    dc.MoveTo(at.x - 1, at.y + h);
    dc.LineTo(at.x - 1, at.y - 1);
    dc.LineTo(at.x + w, at.y - 1);
    Pen(dc, kWhitePen);
    dc.LineTo(at.x + w, at.y + h);
    dc.LineTo(at.x - 1, at.y + h);
}
