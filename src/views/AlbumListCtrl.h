#pragma once

#include <QDateTime>
#include <QPoint>
#include <unordered_map>

#include "album/AlbumSelection.h"
#include "platform/qt/ListCtrl.h"
#include "views/OrganizerParams.h"

class COvViewDoc;
class QKeyEvent;

// The organizer's list: row i is picture i of the album, and the rows' selected states are the
// album's selection. Names, folders and the "Sel" marks are read from the album when a row is drawn.
// A press on "Sel" toggles the row; a press elsewhere anchors a range that a drag extends (past the
// edges one row per move); the release makes the anchor row current through `pick`.
class CAlbumListCtrl : public platform::ListCtrl, public AlbumSelection {
    Q_OBJECT
public:
    static constexpr int kControlId = 17733;
    static constexpr int kNameColumn = 0;
    static constexpr int kPathColumn = 1;
    static constexpr int kSelColumn = 2;
    static constexpr int kDateColumn = 3;    // with OrganizerParams::dateColumn
    static constexpr int kRatingColumn = 4;  // with OrganizerParams::ratingColumn, after the date

    explicit CAlbumListCtrl(COvViewDoc* album, QWidget* parent = nullptr,
                            const OrganizerParams& params = CurrentOrganizerParams());
    const OrganizerParams& Params() const { return m_params; }

    // Selects the rows from `from` to `to` (either order) and clears every other one.
    void SelectRange(int from, int to);

    // AlbumSelection
    int GetItemCount() const override { return ListCtrl::GetItemCount(); }
    // An emptied list (Remove All, another album) forgets the heading it was sorted by.
    void SetItemCount(int count) override {
        if (count == 0) {
            m_sortColumn = -1;
            m_dates.clear();
        }
        SetItemCountEx(count);
    }
    bool IsSelected(int row) const override { return IsItemSelected(row); }
    void SetSelected(int row, bool selected) override { SetItemSelected(row, selected); }
    void ClearSelection() override { ClearAllSelected(); }
    void EnsureVisible(int row) override { ListCtrl::EnsureVisible(row); }

    // Stylus input, public so that tests can deliver it as the window system does.
    void OnStylusDown(QPoint p) override;
    void OnStylusMove(QPoint p) override;
    void OnStylusUp(QPoint p) override;
    void OnTapAndHold(QPoint p) override;

    int Anchor() const { return m_anchor; }
    int LastRow() const { return m_lastRow; }
    bool HasCapture() const { return m_capture; }
    // The heading last clicked, -1 before any.
    int SortColumn() const { return m_sortColumn; }

    // Desktop: the keys of the list (arrows, Home/End, Space, Enter); false for any other.
    bool HandleKey(QKeyEvent* event);

    // The display callback: "-" marks a selected row, "+" one that is not.
    QString ItemText(int row, int column) const override;

signals:
    // The device's WM_ALBUMLIST_PICK: the row where the stylus went down, and the last row it reached.
    void pick(int row, int lastRow);
    // The stylus changed selected states (a "Sel" toggle, a drag step); the album was not told.
    void selectionChanged();
    // Desktop: Enter or a double click asks for the row's picture; the right button for the menu of
    // the file commands at a global point.
    void open(int row);
    void contextMenu(QPoint global);

protected:
    int ItemImage(int row) const override;
    void OnColumnClick(int column) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Desktop: the row becomes current; with `extend` the rows from the anchor to it are the
    // selection, else it alone.
    void MoveTo(int row, bool extend);
    QString DateText(int row) const;

    const OrganizerParams& m_params;
    Qt::KeyboardModifiers m_pressModifiers;
    int m_pickRow = -1;  // desktop: the row a click makes current
    int m_dragRow = -1;  // desktop: the row a plain press met, while it may still become a drag out
    QPoint m_pressPoint;
    bool m_selectAloneOnUp = false;  // a press on a selected row: it becomes the only one at the release
    mutable std::unordered_map<QString, QDateTime> m_dates;  // by the picture's path
    COvViewDoc* m_album;
    int m_anchor = 0;
    int m_lastRow = 0;
    int m_sortColumn = -1;
    bool m_capture = false;
    bool m_pressOnRow = false;
};
