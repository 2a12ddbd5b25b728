#pragma once

#include <memory>

#include "album/DocumentBase.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/qt/DeviceScrollBar.h"
#include "platform/qt/ViewWidget.h"
#include "platform/qt/WheelSteps.h"
#include "views/GridParams.h"
#include "views/ThumbnailGrid.h"

class COvViewDoc;
class ViewHost;

namespace platform {
class DC;
}

// The album as a grid of cells, each with its thumbnail and file name, and a vertical scroll bar: four
// to a row on the device, as many as the width holds on a desktop (GridParams). A tap makes the
// picture current and the only selected one; the cells' colours show the selection. Only the scroll
// position is state: kept while hidden, set to the current picture's row each time the view is shown.
class CThumbnailsView : public platform::ViewWidget, public CDocumentView {
public:
    static constexpr int kLineStep = 10;
    static constexpr int kPageStep = 15;

    CThumbnailsView(COvViewDoc* album, ViewHost* host, QWidget* parent = nullptr,
                    const GridParams& params = CurrentGridParams());
    ~CThumbnailsView() override;

    int ScrollY() const { return m_scrollY; }
    // The pixels a scroll line and a scroll page move.
    int LineStep() const;
    int PageStep() const;
    int MaxScrollY() const { return m_maxScrollY; }
    // The picture under a view point; -1 where there is none.
    int HitTestGrid(int x, int y) const;
    const grid::Layout& Layout() const { return m_layout; }
    void UpdateScrollRange();
    // What the view does when the frame makes it the active one.
    void OnActivateView();
    void OnVScroll(platform::ScrollCode code, int trackPos);

    // CDocumentView
    void OnUpdate(CDocumentView* sender) override;
    void OnPictureUpdate(CDocumentView* sender, int index) override;

    void OnStylusUp(QPoint p) override;

protected:
    void OnDraw(platform::Bitmap& surface) override;
    void OnSizeChanged() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void DrawCell(platform::DC& dc, int index, int left, int top);
    void FollowCurrent();
    // Tells the album which cells are on screen, so their thumbnails are made first.
    void TellShownCells();
    // The cells for the width and the thumbnail size now; true when they changed.
    bool Relayout();
    // The current picture moves to `index` (clamped), the only one selected.
    void MoveCurrent(int index);
    void ClickSelect(int index, Qt::KeyboardModifiers modifiers);
    void StepThumbnailSize(int steps);

    COvViewDoc* m_album;
    ViewHost* m_host;
    const GridParams& m_params;
    grid::Layout m_layout;
    const platform::Font& LabelFont() const;

    platform::Font m_font;
    platform::Font m_deviceFont;  // Small's
    int m_anchor = 0;  // where a Shift+click's range starts
    Qt::KeyboardModifiers m_pressModifiers;
    QPoint m_pressPoint;
    int m_pressCell = -1;  // the cell a left press met, while it may still become a drag
    int m_scrollY = 0;
    int m_maxScrollY = 0;
    bool m_activating = false;  // shown, not painted yet
    int m_followed = 0;         // the current picture the scroll position was last made for
    std::unique_ptr<platform::Bitmap> m_offscreen;
    // A notch scrolls three lines; a touch pad scrolls a line for every line's height of pixels.
    platform::WheelSteps m_wheel{3};
    platform::WheelSteps m_sizeWheel{1};  // Ctrl+wheel: a size a notch
};
