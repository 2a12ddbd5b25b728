#include "views/AlbumListView.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>

#include "album/OvViewDoc.h"
#include "platform/gdi/DC.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/DesktopMenus.h"
#include "res/Strings.h"
#include "views/TypeIcons.h"
#include "views/ViewHost.h"

namespace {

constexpr int kNameHeading = 65106;
constexpr int kPathHeading = 65107;
constexpr int kSelHeading = 65108;
constexpr int kColumnWidths[] = {100, 97, 29};
constexpr int kDateHeading = 62805;
constexpr int kRatingHeading = 63228;
// The right button's menu: what can be done to the selected files.
constexpr int kFileMenu[] = {res::ID_COPY_FILES, res::ID_MOVE_FILES, res::ID_DELETE_FILES, 0,
                             res::ID_REMOVE_SELECTED, 0, res::ID_IMAGE_INFO};
constexpr int kDeviceWidth = 240;
constexpr platform::Color kListBackground = platform::RGB(160, 160, 180);

}  // namespace

CAlbumListView::CAlbumListView(COvViewDoc* album, ViewHost* host, QWidget* parent)
    : platform::ViewWidget(parent), m_album(album), m_host(host), m_font(QStringLiteral("Tahoma"), -11, 600) {
    setObjectName(QStringLiteral("organizer"));
    m_list = new CAlbumListCtrl(album, this);
    m_list->SetFont(m_font);
    m_list->SetBackgroundColor(kListBackground);
    using Align = platform::ListCtrl::Align;
    m_list->InsertColumn({res::LoadString(kNameHeading), Align::Left, kColumnWidths[0]});
    m_list->InsertColumn({res::LoadString(kPathHeading), Align::Left, kColumnWidths[1]});
    m_list->InsertColumn({res::LoadString(kSelHeading), Align::Center, kColumnWidths[2]});
    if (m_list->Params().dateColumn) m_list->InsertColumn({res::LoadString(kDateHeading), Align::Left, 0});
    if (m_list->Params().ratingColumn) m_list->InsertColumn({res::LoadString(kRatingHeading), Align::Left, 0});
    // Without icons the list still works; rows then show none.
    m_icons = MakeTypeIcons();
    m_list->SetSmallImageList(m_icons.get());
    QObject::connect(m_list, &CAlbumListCtrl::pick, this, [this](int row, int) {
        if (m_album) m_album->SetCurrent(row, false);
    });
    QObject::connect(m_list, &CAlbumListCtrl::open, this, [this](int row) {
        if (!m_album) return;
        m_album->SetCurrent(row, false);
        if (m_host) m_host->OnCommand(res::ID_VIEW_FILM_STRIP);
    });
    QObject::connect(m_list, &CAlbumListCtrl::contextMenu, this, [this](QPoint at) { ShowFileMenu(at); });
    // The panel's selection line follows a drag as it goes, not only at the release.
    QObject::connect(m_list, &CAlbumListCtrl::selectionChanged, this, [this] { Invalidate(); });
    if (m_album) {
        // The selection made so far moves into the list, which holds it from now on.
        const AlbumSelection& before = m_album->GetSelectionList();
        m_list->SetItemCountEx(before.GetItemCount());
        for (int i = 0; i < before.GetItemCount(); ++i)
            if (before.IsSelected(i)) m_list->SetItemSelected(i, true);
        m_album->SetSelectionList(m_list);
        m_album->AddView(this);
        OnUpdate(nullptr);
    }
}

CAlbumListView::~CAlbumListView() {
    if (!m_album) return;
    m_album->RemoveView(this);
    if (&m_album->GetSelectionList() != m_list) return;
    m_album->SetSelectionList(nullptr);
    AlbumSelection& after = m_album->GetSelectionList();
    after.SetItemCount(m_list->GetItemCount());
    after.ClearSelection();
    for (int i = 0; i < m_list->GetItemCount(); ++i)
        if (m_list->IsItemSelected(i)) after.SetSelected(i, true);
}

InfoPanelLines CAlbumListView::PanelLines() const {
    return m_album ? InfoPanelFor(*m_album, *m_list) : InfoPanelLines{};
}

void CAlbumListView::OnUpdate(CDocumentView*) {
    if (m_album && m_list->GetItemCount() != m_album->GetPictureCount())
        m_list->SetItemCountEx(m_album->GetPictureCount());
    m_list->Invalidate();
    Invalidate();
}

// The columns are the device's widths in a 240-pixel window; a wider desktop window gives the room it
// has beyond that to the names and the folders, half each.
void CAlbumListView::OnSizeChanged() {
    m_list->setGeometry(0, 0, width(), std::max(0, height() - kInfoPanelHeight));
    const OrganizerParams& p = m_list->Params();
    if (p.pathPercent > 0) {
        // The folder takes its share of what the fixed columns leave of the list's own width (scroll
        // bar aside) and the name the rest, so that a narrow window still shows the names first.
        const int others = p.selWidth + (p.dateColumn ? p.dateWidth : 0) + (p.ratingColumn ? p.ratingWidth : 0);
        const int rest = std::max(0, m_list->ClientWidth() - others);
        const int path = rest * p.pathPercent / 100;
        m_list->SetColumnWidth(CAlbumListCtrl::kPathColumn, path);
        m_list->SetColumnWidth(CAlbumListCtrl::kSelColumn, p.selWidth);
        if (p.dateColumn) m_list->SetColumnWidth(CAlbumListCtrl::kDateColumn, p.dateWidth);
        if (p.ratingColumn) m_list->SetColumnWidth(CAlbumListCtrl::kRatingColumn, p.ratingWidth);
        m_list->SetColumnWidth(CAlbumListCtrl::kNameColumn, std::max(40, rest - path));
        return;
    }
    const int extra = std::max(0, width() - kDeviceWidth);
    m_list->SetColumnWidth(CAlbumListCtrl::kNameColumn, kColumnWidths[0] + extra / 2);
    m_list->SetColumnWidth(CAlbumListCtrl::kPathColumn, kColumnWidths[1] + extra - extra / 2);
    m_list->SetColumnWidth(CAlbumListCtrl::kSelColumn, kColumnWidths[2]);
}

void CAlbumListView::keyPressEvent(QKeyEvent* event) {
    if (!m_list->HandleKey(event)) event->ignore();
}

void CAlbumListView::ShowFileMenu(QPoint global) {
    std::vector<platform::ui::PopupItem> items;
    for (int command : kFileMenu) {
        platform::ui::PopupItem item;
        item.command = command;
        if (command) item.text = res::LoadString(res::DesktopCommandTextId(command)).remove(QLatin1Char('&'));
        items.push_back(item);
    }
    const int chosen = platform::ui::Ui().TrackPopupMenu(items, global.x(), global.y(), platform::ui::PopupAlign::TopLeft);
    if (chosen && m_host) m_host->OnCommand(chosen);
}

void CAlbumListView::focusInEvent(QFocusEvent* event) {
    platform::ViewWidget::focusInEvent(event);
    m_list->setFocus();
}

void CAlbumListView::OnDraw(platform::Bitmap& surface) {
    const int width = surface.Width();
    platform::EnsureBitmap(m_panel, width, kInfoPanelHeight, surface.Scale(), surface.Format());
    platform::DC dc(surface);
    // The rows above the panel lie under the list; only the panel is this view's to draw.
    if (!m_panel || !m_album) {
        dc.FillRect({0, surface.Height() - kInfoPanelHeight, width, surface.Height()}, platform::RGB(70, 70, 100));
        return;
    }
    DrawInfoPanel(*m_panel, *m_album, *m_list, m_font);
    dc.BitBlt(0, surface.Height() - kInfoPanelHeight, width, kInfoPanelHeight, *m_panel, 0, 0);
}
