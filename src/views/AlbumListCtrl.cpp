#include "views/AlbumListCtrl.h"

#include <algorithm>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "views/TypeIcons.h"

CAlbumListCtrl::CAlbumListCtrl(COvViewDoc* album, QWidget* parent) : ListCtrl(parent), m_album(album) {
    SetChildId(kControlId);
    setObjectName(QStringLiteral("albumList"));
}

QString CAlbumListCtrl::ItemText(int row, int column) const {
    if (!m_album || row < 0 || row >= m_album->GetPictureCount()) return {};
    const Image& picture = *m_album->m_pictures[size_t(row)];
    switch (column) {
        case kNameColumn:
            return picture.HasUnsavedChanges() ? picture.m_name + QLatin1Char('*') : picture.m_name;
        case kPathColumn:
            return platform::fs::ShownFolder(picture.m_folder);
        case kSelColumn:
            return IsItemSelected(row) ? QStringLiteral("-") : QStringLiteral("+");
        default:
            return {};
    }
}

int CAlbumListCtrl::ItemImage(int row) const {
    if (!m_album || row < 0 || row >= m_album->GetPictureCount()) return -1;
    return TypeIconIndex(m_album->m_pictures[size_t(row)]->m_type);
}

void CAlbumListCtrl::SelectRange(int from, int to) {
    const int low = std::min(from, to), high = std::max(from, to);
    const int n = GetItemCount();
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        const bool inside = i >= low && i <= high;
        if (inside == IsItemSelected(i)) continue;
        SetItemSelected(i, inside);
        changed = true;
    }
    if (changed) emit selectionChanged();
}

void CAlbumListCtrl::OnStylusDown(QPoint p) {
    const HitTestInfo hit = HitTest({p.x(), p.y()});
    m_pressOnRow = hit.where == HitTestInfo::OnItem;
    if (!m_pressOnRow) return;
    m_anchor = m_lastRow = hit.row;
    if (hit.column == kSelColumn) {
        SetItemSelected(hit.row, !IsItemSelected(hit.row));
        emit selectionChanged();
        return;
    }
    m_capture = true;
}

void CAlbumListCtrl::OnStylusMove(QPoint p) {
    if (!m_capture) return;
    const int n = GetItemCount();
    // Across the rows the stylus may stray left or right of the columns; its height picks the row.
    const int x = std::clamp(p.x(), 0, std::max(0, GetHeaderItemRect(ColumnCount() - 1).right - 1));
    const HitTestInfo hit = HitTest({x, p.y()});
    int target;
    if (hit.where == HitTestInfo::OnItem) {
        target = hit.row;
    } else {
        if (hit.where == HitTestInfo::Below && m_lastRow + 1 < n)
            target = m_lastRow + 1;
        else if (hit.where == HitTestInfo::Above && m_lastRow - 1 >= 0)
            target = m_lastRow - 1;
        else
            return;
        ListCtrl::EnsureVisible(target);
    }
    m_lastRow = target;
    SelectRange(m_anchor, target);
}

void CAlbumListCtrl::OnStylusUp(QPoint) {
    m_capture = false;
    // A press that met no row (below the last one, say) picks nothing.
    if (!m_pressOnRow) return;
    m_pressOnRow = false;
    emit pick(m_anchor, m_lastRow);
}

void CAlbumListCtrl::hideEvent(QHideEvent* event) {
    // A hidden window loses the capture; its release never comes.
    m_capture = false;
    m_pressOnRow = false;
    ListCtrl::hideEvent(event);
}

// A heading sorts the album without marking it modified; every view shows the new order.
void CAlbumListCtrl::OnColumnClick(int column) {
    if (!m_album) return;
    switch (column) {
        case kNameColumn:
            m_album->SortByName();
            break;
        case kPathColumn:
            m_album->SortByPath();
            break;
        case kSelColumn:
            m_album->SortBySelection();
            break;
        default:
            return;
    }
    m_sortColumn = column;
    m_album->UpdateAllViews();
}
