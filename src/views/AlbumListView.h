#pragma once

#include <memory>

#include "album/DocumentBase.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ImageList.h"
#include "platform/qt/ViewWidget.h"
#include "views/AlbumListCtrl.h"
#include "views/InfoPanel.h"

class COvViewDoc;
class ViewHost;

// The organizer: the album as a list over an information panel (the bottom 60 rows). Its list holds
// the album's selection from the moment the view is made.
class CAlbumListView : public platform::ViewWidget, public CDocumentView {
public:
    CAlbumListView(COvViewDoc* album, ViewHost* host, QWidget* parent = nullptr);
    ~CAlbumListView() override;

    CAlbumListCtrl& List() { return *m_list; }
    const CAlbumListCtrl& List() const { return *m_list; }
    InfoPanelLines PanelLines() const;

    // CDocumentView
    void OnUpdate(CDocumentView* sender) override;

protected:
    void OnDraw(platform::Bitmap& surface) override;
    void OnSizeChanged() override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowFileMenu(QPoint global);

    COvViewDoc* m_album;
    ViewHost* m_host;
    platform::Font m_font;
    std::unique_ptr<platform::ImageList> m_icons;
    CAlbumListCtrl* m_list;
    std::unique_ptr<platform::Bitmap> m_panel;
};
