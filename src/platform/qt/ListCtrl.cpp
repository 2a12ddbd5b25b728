#include "platform/qt/ListCtrl.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>

#include "platform/Presentation.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/ImageList.h"

namespace platform {

namespace {

Color ColorOf(const QPalette& palette, QPalette::ColorRole role) {
    const QColor c = palette.color(role);
    return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}
constexpr int kTextMargin = 6;
constexpr int kIconMargin = 2;

}  // namespace

// The headings: a child window of the list, as on the device, so that a press on them is the
// heading's and not a row's. A click is a press and a release on the same heading.
class ListHeader : public ViewWidget {
public:
    explicit ListHeader(ListCtrl& list) : ViewWidget(&list), list_(list) {
        setFocusPolicy(Qt::NoFocus);
        setObjectName(QStringLiteral("listHeader"));
    }

protected:
    void OnDraw(Bitmap& surface) override {
        DC dc(surface);
        list_.DrawHeader(dc);
    }
    void OnStylusDown(QPoint p) override { pressed_ = ColumnAt(p.x()); }
    void OnStylusUp(QPoint p) override {
        const int column = ColumnAt(p.x());
        // The test for column >= 0 is needed because a press and a release beyond the last heading
        // both give -1 and would match. ColumnAt looks at x alone, so rect() rules out a release
        // above or below the bar.
        if (column >= 0 && column == pressed_ && rect().contains(p)) {
            list_.OnColumnClick(column);
            emit list_.columnClicked(column);
        }
        pressed_ = -1;
    }

private:
    int ColumnAt(int x) const {
        for (int c = 0; c < list_.ColumnCount(); ++c) {
            const Rect r = list_.GetHeaderItemRect(c);
            // The right edge is excluded, so neighbouring headings share no pixel and a column of
            // width 0 cannot be hit.
            if (x >= r.left && x < r.right) return c;
        }
        return -1;
    }

    ListCtrl& list_;
    int pressed_ = -1;
};

ListCtrl::ListCtrl(QWidget* parent) : ViewWidget(parent) {
    // The header has to exist before SetFont below, whose Relayout sets its geometry.
    header_ = new ListHeader(*this);
    DeviceScrollBar* bar = MakeVerticalScrollBar();
    bar->setObjectName(QStringLiteral("listScrollBar"));
    bar->SetHandler([this](ScrollCode code, int pos) { OnScroll(code, pos); });
    SetFont(Font());
}

ListCtrl::~ListCtrl() = default;

QWidget* ListCtrl::Header() const {
    return header_;
}

// Works out the heights that the rest of the layout is based on: a font 13 high gives rows of
// max(13, 16) + 1 = 17 pixels and headings of 18.
void ListCtrl::SetFont(const Font& font) {
    font_ = font;
    // A row holds a small icon or a line of text, whichever is taller, with a pixel to spare.
    rowHeight_ = std::max(font_.Height(), 16) + 1;
    headerHeight_ = font_.Height() + 5;
    Relayout();
}

ListColors ListCtrl::Colors() const {
    // The device's colours, or the palette's where the presentation follows the theme.
    if (!Presentation::Current().Rules().paletteColours)
        return {background_, RGB(0, 0, 0), RGB(10, 36, 106), RGB(255, 255, 255), RGB(212, 208, 200),
                RGB(255, 255, 255), RGB(128, 128, 128)};
    const QPalette& p = palette();
    return {ColorOf(p, QPalette::Base),   ColorOf(p, QPalette::Text),  ColorOf(p, QPalette::Highlight),
            ColorOf(p, QPalette::HighlightedText), ColorOf(p, QPalette::Button), ColorOf(p, QPalette::Light),
            ColorOf(p, QPalette::Mid)};
}

void ListCtrl::SetBackgroundColor(Color color) {
    background_ = color;
    Invalidate();
}

void ListCtrl::SetSmallImageList(const ImageList* images) {
    // Only the pointer is stored, so the images must live as long as the list may draw them. Null
    // leaves the icons out.
    images_ = images;
    Invalidate();
}

void ListCtrl::InsertColumn(const Column& column) {
    columns_.push_back(column);
    header_->Invalidate();
    Invalidate();
}

void ListCtrl::SetColumnWidth(int column, int width) {
    if (column < 0 || column >= ColumnCount()) return;
    // A negative width would make the running left edges of later columns step backwards.
    columns_[size_t(column)].width = std::max(0, width);
    header_->Invalidate();
    Invalidate();
}

int ListCtrl::ColumnsWidth() const {
    int w = 0;
    for (const Column& c : columns_) w += c.width;
    return w;
}

void ListCtrl::SetItemCountEx(int count) {
    count = std::max(0, count);
    for (size_t i = size_t(count); i < selected_.size(); ++i) selectedCount_ -= selected_[i];
    selected_.resize(size_t(count), 0);
    UpdateScrollBar();
    ScrollTo(top_);
    Invalidate();
}

void ListCtrl::SetItemSelected(int row, bool selected) {
    // A row already in the wanted state returns here, otherwise selectedCount_ would count it
    // twice.
    if (row < 0 || size_t(row) >= selected_.size() || bool(selected_[size_t(row)]) == selected) return;
    selected_[size_t(row)] = selected;
    selectedCount_ += selected ? 1 : -1;
    InvalidateRow(row);
}

void ListCtrl::ClearAllSelected() {
    if (selectedCount_ == 0) return;
    // The extra row covers one partly visible at the bottom. The repaint requests come before the
    // flags are cleared, since the flags tell which rows need one.
    const int last = std::min(GetItemCount(), top_ + GetCountPerPage() + 1);
    for (int row = top_; row < last; ++row)
        if (selected_[size_t(row)]) InvalidateRow(row);
    std::fill(selected_.begin(), selected_.end(), 0);
    selectedCount_ = 0;
}

int ListCtrl::GetCountPerPage() const {
    // Counts whole rows only: a client height of 200 with headings of 18 and rows of 17 gives 182
    // / 17 = 10. A window lower than its headings gives 0.
    return std::max(0, (ClientHeight() - headerHeight_) / rowHeight_);
}

// A scroll asked for from outside (the bar, the wheel, the owner) replaces a pending EnsureVisible.
void ListCtrl::SetTopIndex(int row) {
    pendingVisible_ = -1;
    ScrollTo(row);
}

void ListCtrl::ScrollTo(int row) {
    const int top = std::clamp(row, 0, std::max(0, GetItemCount() - GetCountPerPage()));
    if (top != top_) {
        top_ = top;
        Invalidate();
    }
    if (DeviceScrollBar* bar = VerticalScrollBar()) bar->SetScrollPos(top_);
}

void ListCtrl::EnsureVisible(int row) {
    if (row < 0 || row >= GetItemCount()) return;
    const int page = GetCountPerPage();
    if (page == 0) {
        pendingVisible_ = row;
        return;
    }
    pendingVisible_ = -1;
    if (row < top_)
        ScrollTo(row);
    else if (row >= top_ + page)
        ScrollTo(row - page + 1);
}

// Rows scrolled out of view get a rectangle too, above the headings' lower edge or past the
// bottom; nothing is clipped here.
Rect ListCtrl::GetItemRect(int row) const {
    const int top = headerHeight_ + (row - top_) * rowHeight_;
    return {0, top, ColumnsWidth(), top + rowHeight_};
}

// An index out of range gives an empty rectangle, at the left edge when negative and after the
// last column when too large.
Rect ListCtrl::GetHeaderItemRect(int column) const {
    int left = 0;
    for (int c = 0; c < column && c < ColumnCount(); ++c) left += columns_[size_t(c)].width;
    const int width = column >= 0 && column < ColumnCount() ? columns_[size_t(column)].width : 0;
    return {left, 0, left + width, headerHeight_};
}

// Above and Below are settled before x is looked at, so a drag that leaves past a corner still
// tells which way to scroll.
ListCtrl::HitTestInfo ListCtrl::HitTest(Point p) const {
    HitTestInfo info;
    // The headings lie above the rows: a drag that reaches them is above the rows.
    if (p.y < headerHeight_) {
        info.where = HitTestInfo::Above;
        return info;
    }
    if (p.y >= ClientHeight()) {
        info.where = HitTestInfo::Below;
        return info;
    }
    if (p.x < 0 || p.x >= ColumnsWidth()) return info;
    // With headings of 18 and rows of 17, y = 60 gives 42 / 17 = 2, the third row shown.
    const int row = top_ + (p.y - headerHeight_) / rowHeight_;
    if (row >= GetItemCount()) return info;
    info.where = HitTestInfo::OnItem;
    info.row = row;
    int left = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        // Holds the right edge of column c, so the first edge beyond p.x names the column, and
        // columns of width 0 are passed over.
        left += columns_[size_t(c)].width;
        if (p.x < left) {
            info.column = c;
            break;
        }
    }
    return info;
}

void ListCtrl::InvalidateRow(int row) {
    const int page = GetCountPerPage();
    // Row top_ + page is let through because it may be partly visible.
    if (row < top_ || row > top_ + page) return;
    InvalidateRect(GetItemRect(row));
}

void ListCtrl::OnSizeChanged() {
    Relayout();
}

void ListCtrl::Relayout() {
    header_->setGeometry(0, 0, ClientWidth(), headerHeight_);
    UpdateScrollBar();
    ScrollTo(top_);
    if (pendingVisible_ >= 0) EnsureVisible(pendingVisible_);
}

void ListCtrl::UpdateScrollBar() {
    DeviceScrollBar* bar = VerticalScrollBar();
    if (!bar) return;
    const int page = GetCountPerPage();
    const bool needed = GetItemCount() > page;
    bar->SetScrollInfo(GetItemCount(), page);
    // True when the bar is needed but hidden, or shown but not needed. isHidden is the bar's own
    // state, whereas isVisible would also be false while the list itself is not on screen. The
    // page depends on the height alone, so the changed width cannot reverse the decision.
    if (needed == bar->isHidden()) {
        ShowVerticalScrollBar(needed);  // changes the client width, and so comes back through Relayout
        return;
    }
    bar->SetScrollPos(top_);
}

void ListCtrl::OnScroll(ScrollCode code, int trackPos) {
    // At least 1, so that paging still moves in a window too low for a whole row.
    const int page = std::max(1, GetCountPerPage());
    switch (code) {
        case ScrollCode::LineUp:
            SetTopIndex(top_ - 1);
            break;
        case ScrollCode::LineDown:
            SetTopIndex(top_ + 1);
            break;
        case ScrollCode::PageUp:
            SetTopIndex(top_ - page);
            break;
        case ScrollCode::PageDown:
            SetTopIndex(top_ + page);
            break;
        case ScrollCode::ThumbTrack:
            // The bar's range is counted in rows, so its position is a row number.
            SetTopIndex(trackPos);
            break;
        case ScrollCode::Top:
            SetTopIndex(0);
            break;
        case ScrollCode::Bottom:
            // Past the last possible top on purpose; SetTopIndex clamps it.
            SetTopIndex(GetItemCount());
            break;
        // ThumbPosition and EndScroll land here: ThumbTrack has already moved the list during the
        // drag.
        default:
            break;
    }
}

void ListCtrl::wheelEvent(QWheelEvent* event) {
    const int rows = wheel_.Take(*event, rowHeight_);
    if (rows != 0) SetTopIndex(top_ - rows);
    event->accept();
}

void ListCtrl::OnDraw(Bitmap& surface) {
    DC dc(surface);
    const Rect box = PaintBox();
    dc.SetClipBox(box);
    dc.SetFont(font_);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    const int width = dc.Width();
    const int columns = ColumnsWidth();
    const int count = GetItemCount();
    const ListColors colors = Colors();
    int y = headerHeight_;
    for (int row = top_; row < count && y < box.bottom; ++row, y += rowHeight_) {
        if (y + rowHeight_ <= box.top) continue;
        const Rect r{0, y, columns, y + rowHeight_};
        DrawRow(dc, row, r, colors);
        if (columns < width) dc.FillRect({columns, y, width, y + rowHeight_}, colors.background);
    }
    if (y < box.bottom) dc.FillRect({0, std::max(y, box.top), width, box.bottom}, colors.background);
}

void ListCtrl::DrawRow(DC& dc, int row, const Rect& r, const ListColors& colors) const {
    const bool selected = IsItemSelected(row);
    dc.FillRect(r, selected ? colors.highlight : colors.background);
    dc.SetTextColor(selected ? colors.highlightText : colors.text);
    int left = r.left;
    for (int c = 0; c < ColumnCount(); ++c) {
        const Column& column = columns_[size_t(c)];
        Rect cell{left, r.top, left + column.width, r.bottom};
        left = cell.right;
        if (cell.Width() <= 0) continue;
        Rect text{cell.left + kTextMargin, cell.top, cell.right - kTextMargin, cell.bottom};
        if (c == 0 && images_) {
            const int image = ItemImage(row);
            const Rect iconClip = cell.Intersect(dc.GetClipBox());
            const Rect clip = dc.GetClipBox();
            dc.SetClipBox(iconClip);
            images_->Draw(dc, image, cell.left + kIconMargin, cell.top + (cell.Height() - images_->Height()) / 2);
            dc.SetClipBox(clip);
            text.left = cell.left + kIconMargin + images_->Width() + kIconMargin;
        }
        if (text.Width() <= 0) continue;
        unsigned format = TextSingleLine | TextVCenter;
        if (column.align == Align::Center) format |= TextCenter;
        if (column.align == Align::Right) format |= TextRight;
        dc.DrawText(ItemText(row, c), text, format);
    }
}

void ListCtrl::DrawHeader(DC& dc) const {
    const int width = dc.Width(), height = dc.Height();
    const ListColors colors = Colors();
    dc.FillRect({0, 0, width, height}, colors.headerFace);
    dc.SetFont(font_);
    dc.SetBackgroundMode(BackgroundMode::Transparent);
    dc.SetTextColor(colors.text);
    for (int c = 0; c < ColumnCount(); ++c) {
        const Rect r = GetHeaderItemRect(c);
        if (r.Width() <= 0) continue;
        dc.SetPen({PenStyle::Solid, colors.headerLight});
        dc.MoveTo(r.left, r.bottom - 1);
        dc.LineTo(r.left, r.top);
        dc.LineTo(r.right - 1, r.top);
        dc.SetPen({PenStyle::Solid, colors.headerShadow});
        dc.LineTo(r.right - 1, r.bottom - 1);
        dc.LineTo(r.left - 1, r.bottom - 1);
        unsigned format = TextSingleLine | TextVCenter;
        if (columns_[size_t(c)].align == Align::Center) format |= TextCenter;
        if (columns_[size_t(c)].align == Align::Right) format |= TextRight;
        dc.DrawText(columns_[size_t(c)].heading, {r.left + kTextMargin, r.top, r.right - kTextMargin, r.bottom - 1},
                    format);
    }
}

}  // namespace platform
