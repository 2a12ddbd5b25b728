#pragma once

#include <cstdint>
#include <vector>

// What the album needs of the organizer's list, whose rows stand one to one for the album's pictures
// and whose selected rows are the selected pictures. The organizer view implements it on its list
// control; PlainSelectionList serves where there is no window.
class AlbumSelection {
public:
    virtual ~AlbumSelection() = default;
    virtual int GetItemCount() const = 0;
    // Rows that stay keep their state; new rows are not selected.
    virtual void SetItemCount(int count) = 0;
    virtual bool IsSelected(int row) const = 0;
    virtual void SetSelected(int row, bool selected) = 0;
    virtual void ClearSelection() = 0;
    virtual void EnsureVisible(int row) = 0;
};

// The selection without a list on screen. Rows outside the count are never selected.
class PlainSelectionList : public AlbumSelection {
public:
    int GetItemCount() const override { return int(m_rows.size()); }
    void SetItemCount(int count) override { m_rows.resize(count < 0 ? 0 : size_t(count), 0); }
    bool IsSelected(int row) const override { return row >= 0 && size_t(row) < m_rows.size() && m_rows[row]; }
    void SetSelected(int row, bool selected) override {
        if (row >= 0 && size_t(row) < m_rows.size()) m_rows[row] = selected;
    }
    void ClearSelection() override { m_rows.assign(m_rows.size(), 0); }
    void EnsureVisible(int row) override { m_lastVisible = row; }

    // The row last scrolled into view, -1 before any.
    int LastVisibleRow() const { return m_lastVisible; }

private:
    std::vector<uint8_t> m_rows;
    int m_lastVisible = -1;
};
