#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/qt/DeviceScrollBar.h"
#include "platform/qt/ViewWidget.h"
#include "platform/qt/WheelSteps.h"

namespace platform {

class DC;
class ImageList;
class ListHeader;

// The colours of a list: rows, text, the selected rows and the headings' face and edges.
struct ListColors {
    Color background, text, highlight, highlightText, headerFace, headerLight, headerShadow;
};

// The device's list control in its report form, holding no data of its own: the owner sets the number
// of rows and supplies each row's texts and icon when a row is drawn, so a list of any length costs
// only its selected states. Rows are highlighted whole; the column headings are a child window that
// reports clicks; a vertical scroll bar shows when the rows do not fit.
class ListCtrl : public ViewWidget {
    Q_OBJECT
public:
    enum class Align { Left, Center, Right };
    struct Column {
        QString heading;
        Align align = Align::Left;
        int width = 0;
    };
    // Where a point lies: on a row (with its column), above the rows (the headings and beyond), below
    // the list, or nowhere (the empty space under the last row, right of the columns).
    struct HitTestInfo {
        enum Where { OnItem, Above, Below, Nowhere };
        Where where = Nowhere;
        int row = -1;
        int column = -1;
    };

    explicit ListCtrl(QWidget* parent = nullptr);
    ~ListCtrl() override;

    void SetFont(const Font& font);
    const Font& GetFont() const { return font_; }
    // The rows' background (also behind their text).
    void SetBackgroundColor(Color color);
    // The colours the list draws with now.
    ListColors Colors() const;
    void SetSmallImageList(const ImageList* images);

    void InsertColumn(const Column& column);
    void SetColumnWidth(int column, int width);
    int ColumnCount() const { return int(columns_.size()); }
    const Column& GetColumn(int column) const { return columns_[size_t(column)]; }

    // Rows that stay keep their selected state; new rows are not selected.
    void SetItemCountEx(int count);
    int GetItemCount() const { return int(selected_.size()); }
    bool IsItemSelected(int row) const {
        return row >= 0 && size_t(row) < selected_.size() && selected_[size_t(row)];
    }
    void SetItemSelected(int row, bool selected);
    void ClearAllSelected();
    int SelectedCount() const { return selectedCount_; }

    int GetTopIndex() const { return top_; }
    void SetTopIndex(int row);
    // Rows that fit whole under the headings.
    int GetCountPerPage() const;
    // Scrolls only as far as brings the row in. A list that has no room for a row yet (made, not yet
    // laid out) keeps the request until it has its size.
    void EnsureVisible(int row);

    int RowHeight() const { return rowHeight_; }
    int HeaderHeight() const { return headerHeight_; }
    // In the list's coordinates; the row's whole width across the columns.
    Rect GetItemRect(int row) const;
    Rect GetHeaderItemRect(int column) const;
    HitTestInfo HitTest(Point p) const;
    QWidget* Header() const;

    // Draws the headings into `dc` (the heading window's surface).
    void DrawHeader(DC& dc) const;

signals:
    void columnClicked(int column);

protected:
    // The display callback: the text of a row's column, and its icon in the small image list (-1 none).
    virtual QString ItemText(int row, int column) const = 0;
    virtual int ItemImage(int /*row*/) const { return -1; }
    virtual void OnColumnClick(int /*column*/) {}

    void OnDraw(Bitmap& surface) override;
    void OnSizeChanged() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class ListHeader;
    void Relayout();
    void ScrollTo(int row);
    void UpdateScrollBar();
    void OnScroll(ScrollCode code, int trackPos);
    int ColumnsWidth() const;
    void DrawRow(DC& dc, int row, const Rect& r, const ListColors& colors) const;
    void InvalidateRow(int row);

    std::vector<Column> columns_;
    std::vector<uint8_t> selected_;
    int selectedCount_ = 0;
    int top_ = 0;
    int pendingVisible_ = -1;  // the row EnsureVisible asked for before the list had room, or -1
    Font font_;
    Color background_ = RGB(255, 255, 255);
    const ImageList* images_ = nullptr;
    int rowHeight_ = 17;
    int headerHeight_ = 18;
    ListHeader* header_ = nullptr;
    // A notch scrolls three rows; a touch pad a row for every row's height of pixels.
    WheelSteps wheel_{3};
};

}  // namespace platform
