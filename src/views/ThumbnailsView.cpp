#include "views/EditedMark.h"
#include "views/EmptyAlbumText.h"
#include "views/RatingStars.h"
#include "views/ThumbnailsView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <iterator>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/PixelBuffer.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/TextFormat.h"
#include "res/CommandIds.h"
#include "views/PictureDrag.h"
#include "views/ShownThumbnail.h"
#include "views/ViewHost.h"

using platform::Color;
using platform::DC;
using platform::Rect;
using platform::RGB;
using platform::ScrollCode;

namespace {

constexpr Color kGreyPen = RGB(128, 128, 128);
constexpr Color kWhitePen = RGB(255, 255, 255);
constexpr Color kDarkPen = RGB(64, 64, 64);

void Pen(DC& dc, Color color) {
    dc.SetPen({platform::PenStyle::Solid, color});
}

constexpr int kSizeCommands[] = {res::ID_THUMBNAILS_SMALL, res::ID_THUMBNAILS_MEDIUM, res::ID_THUMBNAILS_LARGE,
                                 res::ID_THUMBNAILS_HUGE};

}  // namespace

CThumbnailsView::CThumbnailsView(COvViewDoc* album, ViewHost* host, QWidget* parent, const GridParams& params)
    : platform::ViewWidget(parent), m_album(album), m_host(host), m_params(params), m_font(GridLabelFont(params)),
      m_deviceFont(GridLabelFont(DeviceGridParams())) {
    setFocusPolicy(Qt::StrongFocus);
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
    return m_layout.HitTest(x, y, m_scrollY, m_album ? m_album->GetPictureCount() : 0);
}

const platform::Font& CThumbnailsView::LabelFont() const {
    return m_layout.thumbSize == grid::kSmallThumbnail ? m_deviceFont : m_font;
}

// A desktop grid takes as many columns as the width holds, less the scroll bar's when its rows need
// one; the device's keeps its four.
bool CThumbnailsView::Relayout() {
    const int size = m_params.thumbnailSizes && m_host ? m_host->ThumbnailSize() : grid::kSmallThumbnail;
    // Small is the device's cell, label and font included.
    const int label = size == grid::kSmallThumbnail
                          ? grid::kDeviceLabelHeight
                          : std::max(grid::kDeviceLabelHeight, m_font.Height() + 6);
    const int count = m_album ? m_album->GetPictureCount() : 0;
    grid::Layout layout = grid::MakeLayout(size, label, m_params.fixedColumns, width());
    if (!m_params.fixedColumns && layout.ContentHeight(count) > ClientHeight())
        layout = grid::MakeLayout(size, label, 0, width() - VerticalScrollBar()->width());
    const bool changed = layout.columns != m_layout.columns || layout.rowPitch != m_layout.rowPitch ||
                         layout.columnPitch != m_layout.columnPitch || layout.thumbSize != m_layout.thumbSize;
    m_layout = layout;
    if (m_album)
        m_album->SetThumbnailBox(m_params.screenThumbnails ? layout.thumbSize * BufferScale() : Image::kThumbnailBox);
    return changed;
}

// The position is kept inside the new range, so that after Remove All or in a taller view the grid
// neither shows rows past its end nor hit-tests with an offset nobody sees.
void CThumbnailsView::UpdateScrollRange() {
    if (Relayout()) {
        // Other cells: the current picture's row is sought again.
        Invalidate();
        m_followed = -1;
    }
    const int content = m_layout.ContentHeight(m_album ? m_album->GetPictureCount() : 0);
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
    int scrollY = m_layout.RowTop(current);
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

void CThumbnailsView::hideEvent(QHideEvent* event) {
    platform::ViewWidget::hideEvent(event);
    if (m_album) m_album->SetShownPictures(0, 0);
}

void CThumbnailsView::TellShownCells() {
    if (!m_album || !isVisible()) return;
    const int count = m_album->GetPictureCount();
    const int first = std::min(count, m_scrollY / m_layout.rowPitch * m_layout.columns);
    const int end =
        std::min(count, ((m_scrollY + std::max(ClientHeight(), 1) - 1) / m_layout.rowPitch + 1) * m_layout.columns);
    m_album->SetShownPictures(first, std::max(0, end - first));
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
    const int top = m_layout.RowTop(current), bottom = top + m_layout.rowPitch;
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
    const Rect cell = m_layout.CellRect(index).Offset(0, -m_scrollY);
    InvalidateRect({cell.left, cell.top, cell.right + 1, cell.bottom + 1});
}

int CThumbnailsView::LineStep() const {
    return m_params.stepsFollowRows ? std::max(1, m_layout.rowPitch / 3) : kLineStep;
}

int CThumbnailsView::PageStep() const {
    return m_params.stepsFollowRows ? std::max(LineStep(), ClientHeight()) : kPageStep;
}

void CThumbnailsView::OnVScroll(ScrollCode code, int trackPos) {
    m_activating = false;
    int d = 0;
    switch (code) {
        case ScrollCode::LineUp:
            d = -LineStep();
            break;
        case ScrollCode::LineDown:
            d = LineStep();
            break;
        case ScrollCode::PageUp:
            d = -PageStep();
            break;
        case ScrollCode::PageDown:
            d = PageStep();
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
    TellShownCells();
    ScrollWindow(-d);
    VerticalScrollBar()->SetScrollPos(m_scrollY);
    UpdateInvalid();
}

void CThumbnailsView::wheelEvent(QWheelEvent* event) {
    event->accept();
    if (m_params.sizeByCtrlWheel && (event->modifiers() & Qt::ControlModifier)) {
        StepThumbnailSize(m_sizeWheel.Take(*event));
        return;
    }
    // A notch's lines move the pixels once: one scroll and one repaint of the rows they uncover, where
    // line by line would move the whole window and repaint the scroll bar for each.
    const int step = LineStep();
    const int lines = m_wheel.Take(*event, step);
    if (lines != 0) OnVScroll(ScrollCode::ThumbTrack, m_scrollY - lines * step);
}

// Away from the user: larger.
void CThumbnailsView::StepThumbnailSize(int steps) {
    if (steps == 0 || !m_host) return;
    const int n = int(std::size(grid::kThumbnailSizes));
    int at = 0;
    for (int i = 0; i < n; ++i)
        if (grid::kThumbnailSizes[i] <= m_host->ThumbnailSize()) at = i;
    const int to = std::clamp(at + steps, 0, n - 1);
    if (to != at) m_host->OnCommand(kSizeCommands[to]);
}

void CThumbnailsView::mousePressEvent(QMouseEvent* event) {
    m_pressModifiers = event->modifiers();
    m_pressPoint = event->position().toPoint();
    m_pressCell = event->button() == Qt::LeftButton ? HitTestGrid(m_pressPoint.x(), m_pressPoint.y()) : -1;
    platform::ViewWidget::mousePressEvent(event);
}

// Past the drag distance a press on a cell drags the selection's files out (the cell's alone when it
// is not selected); the drop takes a copy.
void CThumbnailsView::mouseMoveEvent(QMouseEvent* event) {
    const bool dragging = m_params.dragOut && m_album && m_pressCell >= 0 && (event->buttons() & Qt::LeftButton) &&
                          (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance();
    if (!dragging) {
        platform::ViewWidget::mouseMoveEvent(event);
        return;
    }
    const int pressed = m_pressCell;
    m_pressCell = -1;
    DragPicturesOut(this, *m_album,
                    DraggedPictures(m_album->GetPictureCount(), pressed,
                                    [this](int i) { return m_album->IsPictureSelected(i); }));
}

void CThumbnailsView::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = HitTestGrid(event->position().toPoint().x(), event->position().toPoint().y());
    if (!m_params.openOnActivate || event->button() != Qt::LeftButton || index < 0 || !m_album) {
        platform::ViewWidget::mouseDoubleClickEvent(event);
        return;
    }
    m_album->SetCurrent(index, true);
    if (m_host) m_host->OnCommand(res::ID_VIEW_FILM_STRIP);
}

// A tap between or beyond the cells picks nothing.
void CThumbnailsView::OnStylusUp(QPoint p) {
    const int index = HitTestGrid(p.x(), p.y());
    if (!m_album || index < 0) return;
    if (m_params.extendedSelection && (m_pressModifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
        ClickSelect(index, m_pressModifiers);
    else
        m_album->SetCurrent(index, true);
    if (!(m_pressModifiers & Qt::ShiftModifier)) m_anchor = index;
}

// Ctrl toggles the cell's mark, Shift selects from the anchor to it; the cell becomes current.
void CThumbnailsView::ClickSelect(int index, Qt::KeyboardModifiers modifiers) {
    AlbumSelection& selection = m_album->GetSelectionList();
    const int count = m_album->GetPictureCount();
    if (selection.GetItemCount() != count) selection.SetItemCount(count);
    if (modifiers & Qt::ShiftModifier) {
        if (!(modifiers & Qt::ControlModifier)) selection.ClearSelection();
        const int anchor = std::clamp(m_anchor, 0, count - 1);
        for (int i = std::min(anchor, index); i <= std::max(anchor, index); ++i) selection.SetSelected(i, true);
    } else {
        selection.SetSelected(index, !selection.IsSelected(index));
    }
    m_album->SetCurrent(index, false);
}

void CThumbnailsView::MoveCurrent(int index) {
    const int count = m_album ? m_album->GetPictureCount() : 0;
    if (count == 0) return;
    index = std::clamp(index, 0, count - 1);
    m_anchor = index;
    if (index != int(m_album->m_current)) m_album->SetCurrent(index, true);
}

void CThumbnailsView::keyPressEvent(QKeyEvent* event) {
    if (!m_params.navigationKeys || !m_album || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    const int current = int(m_album->m_current), columns = m_layout.columns;
    const int page = std::max(1, ClientHeight() / m_layout.rowPitch) * columns;
    switch (event->key()) {
        case Qt::Key_Left:
            MoveCurrent(current - 1);
            break;
        case Qt::Key_Right:
            MoveCurrent(current + 1);
            break;
        case Qt::Key_Up:
            if (current >= columns) MoveCurrent(current - columns);
            break;
        case Qt::Key_Down:
            // Into the last row's last cell when the one below is missing, as file managers do.
            if (current / columns < (m_album->GetPictureCount() - 1) / columns) MoveCurrent(current + columns);
            break;
        case Qt::Key_Home:
            MoveCurrent(0);
            break;
        case Qt::Key_End:
            MoveCurrent(m_album->GetPictureCount() - 1);
            break;
        case Qt::Key_PageUp:
            MoveCurrent(current - page);
            break;
        case Qt::Key_PageDown:
            MoveCurrent(current + page);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_host && m_album->GetPictureCount() > 0) m_host->OnCommand(res::ID_VIEW_FILM_STRIP);
            break;
        default:
            event->ignore();
            return;
    }
    event->accept();
}

// Only the box being repainted is drawn, through one off-screen bitmap of its size, from the first
// row that reaches it to the first cell below it.
void CThumbnailsView::OnDraw(platform::Bitmap& surface) {
    m_activating = false;
    TellShownCells();
    const Rect box = PaintBox();
    platform::EnsureBitmap(m_offscreen, box.Width(), box.Height(), surface.Scale(), surface.Format());
    DC window(surface);
    // Without memory for the off-screen copy the repaint goes straight onto the window.
    platform::Bitmap& canvas = m_offscreen ? *m_offscreen : surface;
    const int ox = m_offscreen ? -box.left : 0, oy = m_offscreen ? -box.top : 0;
    DC dc(canvas);
    if (!m_offscreen) dc.SetClipBox(box);
    dc.FillRect({ox + box.left, oy + box.top, ox + box.right, oy + box.bottom}, m_params.background);
    dc.SetFont(LabelFont());
    const int count = m_album ? m_album->GetPictureCount() : 0;
    const int firstRow = std::max(0, (box.top + m_scrollY) / m_layout.rowPitch - 1);
    for (int i = firstRow * m_layout.columns; i < count; ++i) {
        const Rect cell = m_layout.CellRect(i).Offset(ox, oy - m_scrollY);
        if (cell.bottom < 0 || cell.right < 0) continue;
        if (cell.top > oy + box.bottom) break;
        DrawCell(dc, i, cell.left, cell.top);
    }
    // A grid that shows nothing because View > Show Only Rated set every picture aside says so.
    if (const QString none = NoneRatedText(m_album); !none.isEmpty()) {
        dc.SetTextColor(m_params.labelText);
        dc.SetBackgroundMode(platform::BackgroundMode::Transparent);
        dc.DrawText(none, {ox + 5, oy + 5 - m_scrollY, ox + ClientWidth() - 5, oy + ClientHeight()}, 0);
    }
    if (m_offscreen) window.BitBlt(box.left, box.top, box.Width(), box.Height(), *m_offscreen, 0, 0);
}

void CThumbnailsView::DrawCell(DC& dc, int index, int left, int top) {
    const Image& picture = *m_album->m_pictures[size_t(index)];
    const int right = left + m_layout.cellWidth, bottom = top + m_layout.cellHeight;
    const int separator = top + m_layout.pictureRows;
    const bool selected = m_album->IsPictureSelected(index);
    dc.FillRect({left, top, right, bottom}, selected ? m_params.selectedCell : m_params.cell);
    Pen(dc, kDarkPen);
    dc.MoveTo(left, separator);
    dc.LineTo(right, separator);
    dc.LineTo(right, top);
    dc.MoveTo(left, separator);
    dc.LineTo(left, bottom);

    const Rect label{left, separator + 1, right, bottom};
    const Color labelColour = selected && m_params.elideNames ? m_params.selectedCell : m_params.label;
    dc.FillRect(label, labelColour);
    dc.SetTextColor(selected ? m_params.selectedText : m_params.labelText);
    dc.SetBackgroundColor(labelColour);
    dc.SetBackgroundMode(platform::BackgroundMode::Opaque);
    const QString name = QLatin1Char(' ') + picture.m_name;
    if (m_params.elideNames) {
        const int room = label.Width() - 2;
        dc.DrawText(QFontMetrics(LabelFont().QtFont()).elidedText(name, Qt::ElideMiddle, room), label, platform::TextVCenter | platform::TextSingleLine);
    } else {
        dc.DrawText(name, label, 0);
    }
    if (m_album && index == int(m_album->m_current)) DrawCurrentCellMark(dc, {left, top, right, bottom}, m_params.current);

    Pen(dc, kWhitePen);
    dc.MoveTo(left, bottom);
    dc.LineTo(right - 1, bottom);
    dc.LineTo(right - 1, top + m_layout.pictureRows - 1);

    const PixelBuffer& px = *picture.m_pixels;
    // One being made again for a larger cell shows the old one meanwhile.
    if (!px.thumbBitmap || !(picture.m_thumbnailLoaded || picture.m_exists)) return;
    const platform::Size shown = views::ShownThumbnail(px, m_layout.thumbSize);
    const int dw = shown.width, dh = shown.height;
    const platform::Point at = m_layout.ThumbnailOrigin(left, top, dw, dh);
    views::DrawThumbnail(dc, at.x, at.y, shown, px);
    if (picture.HasUnsavedChanges()) views::DrawEditedMark(dc, {at.x, at.y, at.x + dw, at.y + dh});
    if (px.camera) views::DrawRatingStars(dc, {at.x, at.y, at.x + dw, at.y + dh}, px.camera->rating);
    Pen(dc, kGreyPen);
    dc.MoveTo(at.x - 1, at.y + dh);
    dc.LineTo(at.x - 1, at.y - 1);
    dc.LineTo(at.x + dw, at.y - 1);
    Pen(dc, kWhitePen);
    dc.LineTo(at.x + dw, at.y + dh);
    dc.LineTo(at.x - 1, at.y + dh);
}
