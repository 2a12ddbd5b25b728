#include "views/AlbumListCtrl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "album/OvViewDoc.h"
#include "album/PictureDates.h"
#include "core/Image.h"
#include "platform/fs/DevicePaths.h"
#include "views/PictureDrag.h"
#include "views/TypeIcons.h"

CAlbumListCtrl::CAlbumListCtrl(COvViewDoc* album, QWidget* parent, const OrganizerParams& params)
    : ListCtrl(parent), m_params(params), m_album(album) {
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
            return platform::fs::ShownPath(picture.m_folder);
        case kSelColumn:
            return IsItemSelected(row) ? QStringLiteral("-") : QStringLiteral("+");
        case kDateColumn:
            return DateText(row);
        case kRatingColumn: {
            const auto& camera = picture.m_pixels->camera;
            return camera && camera->rating > 0 ? QString(camera->rating, QChar(0x2605)) : QString();
        }
        default:
            return {};
    }
}

int CAlbumListCtrl::ItemImage(int row) const {
    if (!m_album || row < 0 || row >= m_album->GetPictureCount()) return -1;
    return TypeIconIndex(m_album->m_pictures[size_t(row)]->m_type);
}

// Rows outside the range are cleared as well, so a drag that turns back gives up the rows it
// leaves. From 5 to 2 selects rows 2 to 5. Rows already in the right state are skipped, and the
// signal comes at most once, after the last change.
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

// Read once a row shows; a file changed meanwhile keeps the date first read until the album changes.
QString CAlbumListCtrl::DateText(int row) const {
    const Image& picture = *m_album->m_pictures[size_t(row)];
    const QString key = picture.GetPath();
    auto it = m_dates.find(key);
    if (it == m_dates.end()) it = m_dates.emplace(key, PictureDate(picture)).first;
    return it->second.isValid() ? it->second.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

void CAlbumListCtrl::mousePressEvent(QMouseEvent* event) {
    m_pressModifiers = event->modifiers();
    ListCtrl::mousePressEvent(event);
}

void CAlbumListCtrl::OnStylusDown(QPoint p) {
    const HitTestInfo hit = HitTest({p.x(), p.y()});
    m_pressOnRow = hit.where == HitTestInfo::OnItem;
    m_pickRow = -1;
    m_dragRow = -1;
    m_selectAloneOnUp = false;
    if (!m_pressOnRow) return;
    if (hit.column == kSelColumn) {
        m_anchor = m_lastRow = hit.row;
        SetItemSelected(hit.row, !IsItemSelected(hit.row));
        emit selectionChanged();
        return;
    }
    if (m_params.desktopSelection) {
        m_pickRow = hit.row;
        if (m_pressModifiers & Qt::ShiftModifier) {
            m_lastRow = hit.row;
            SelectRange(m_anchor, hit.row);
            return;
        }
        if (m_pressModifiers & Qt::ControlModifier) {
            m_anchor = m_lastRow = hit.row;
            SetItemSelected(hit.row, !IsItemSelected(hit.row));
            emit selectionChanged();
            return;
        }
        m_anchor = m_lastRow = hit.row;
        if (m_params.dragOut) {
            // The selection stays whole until the release so that a drag from it takes it all.
            m_dragRow = hit.row;
            m_pressPoint = p;
            m_selectAloneOnUp = IsItemSelected(hit.row);
            if (!m_selectAloneOnUp) SelectRange(hit.row, hit.row);
        } else {
            SelectRange(hit.row, hit.row);
            m_capture = true;
        }
        RecognizeHold(p);  // a press held still opens the menu as the right button does
        return;
    }
    m_anchor = m_lastRow = hit.row;
    m_capture = true;
}

// Past the drag distance a plain press on a row drags the selected rows' files out; the drop takes a
// copy.
void CAlbumListCtrl::mouseMoveEvent(QMouseEvent* event) {
    const bool dragging = m_dragRow >= 0 && m_album && (event->buttons() & Qt::LeftButton) &&
                          (event->position().toPoint() - m_pressPoint).manhattanLength() >= QApplication::startDragDistance();
    if (!dragging) {
        ListCtrl::mouseMoveEvent(event);
        return;
    }
    const int row = m_dragRow;
    m_dragRow = -1;
    m_selectAloneOnUp = false;
    m_pressOnRow = false;  // the drop ends the press; no release picks the row
    m_pickRow = -1;
    emit pick(row, row);
    DragPicturesOut(this, *m_album, DraggedPictures(GetItemCount(), row, [this](int i) { return IsItemSelected(i); }));
}

void CAlbumListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const HitTestInfo hit = HitTest({p.x(), p.y()});
    if (!m_params.desktopSelection || event->button() != Qt::LeftButton || hit.where != HitTestInfo::OnItem) {
        ListCtrl::mouseDoubleClickEvent(event);
        return;
    }
    emit open(hit.row);
}

// A right click on a row outside the selection selects that row alone first, as file managers do.
void CAlbumListCtrl::OnTapAndHold(QPoint p) {
    if (!m_params.desktopSelection) return;
    m_capture = false;
    const HitTestInfo hit = HitTest({p.x(), p.y()});
    if (hit.where == HitTestInfo::OnItem && !IsItemSelected(hit.row)) {
        m_anchor = m_lastRow = hit.row;
        SelectRange(hit.row, hit.row);
        if (m_album) m_album->SetCurrent(hit.row, false);
    }
    if (SelectedCount() > 0) emit contextMenu(mapToGlobal(p));
}

void CAlbumListCtrl::MoveTo(int row, bool extend) {
    if (!m_album || GetItemCount() == 0) return;
    row = std::clamp(row, 0, GetItemCount() - 1);
    if (!extend) m_anchor = row;
    m_lastRow = row;
    SelectRange(m_anchor, row);
    ListCtrl::EnsureVisible(row);
    m_album->SetCurrent(row, false);
}

void CAlbumListCtrl::keyPressEvent(QKeyEvent* event) {
    if (!HandleKey(event)) ListCtrl::keyPressEvent(event);
}

bool CAlbumListCtrl::HandleKey(QKeyEvent* event) {
    if (!m_params.desktopSelection || !m_album || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const int current = int(m_album->m_current);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
        case Qt::Key_Up:
            MoveTo(current - 1, shift);
            break;
        case Qt::Key_Down:
            MoveTo(current + 1, shift);
            break;
        case Qt::Key_Home:
            MoveTo(0, shift);
            break;
        case Qt::Key_End:
            MoveTo(GetItemCount() - 1, shift);
            break;
        case Qt::Key_Space:
            if (current < GetItemCount()) {
                SetItemSelected(current, !IsItemSelected(current));
                m_anchor = current;
                emit selectionChanged();
                m_album->UpdateAllViews();
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (current < GetItemCount()) emit open(current);
            break;
        default:
            return false;
    }
    event->accept();
    return true;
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
        // Beyond the edge the range grows by one row per move: with 10 rows and the last reached
        // being 7, a move below gives 8. At row 9 there is nothing further and the move is
        // ignored.
        if (hit.where == HitTestInfo::Below && m_lastRow + 1 < n)
            target = m_lastRow + 1;
        else if (hit.where == HitTestInfo::Above && m_lastRow - 1 >= 0)
            target = m_lastRow - 1;
        else
            return;
        ListCtrl::EnsureVisible(target);
    }
    // Must be kept up to date, as the next move past an edge counts on from here.
    m_lastRow = target;
    SelectRange(m_anchor, target);
}

void CAlbumListCtrl::OnStylusUp(QPoint) {
    m_capture = false;
    // A press that met no row (below the last one, say) picks nothing.
    if (!m_pressOnRow) return;
    m_pressOnRow = false;
    m_dragRow = -1;
    if (m_selectAloneOnUp) SelectRange(m_pickRow, m_pickRow);
    m_selectAloneOnUp = false;
    const int row = m_pickRow >= 0 ? m_pickRow : m_anchor;
    m_pickRow = -1;
    emit pick(row, m_lastRow);
}

void CAlbumListCtrl::hideEvent(QHideEvent* event) {
    // A hidden window loses the capture; its release never comes.
    m_capture = false;
    m_pressOnRow = false;
    m_dragRow = -1;
    m_selectAloneOnUp = false;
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
        case kDateColumn:
            m_album->SortByDate();
            break;
        case kRatingColumn:
            m_album->SortByRating();
            break;
        default:
            return;
    }
    m_sortColumn = column;
    m_album->UpdateAllViews();
}
