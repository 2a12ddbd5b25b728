#pragma once

#include <QPoint>
#include <QString>
#include <memory>

#include "album/DocumentBase.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/ScaledPictureCache.h"
#include "platform/qt/ViewWidget.h"
#include "views/StripCells.h"
#include "views/StripParams.h"

class COvViewDoc;
class Image;
class ViewHost;

// The current picture as large as the zoom allows, with a frosted strip of the album's thumbnails over
// its bottom rows. The film strip and the mini strip are this view with their own StripParams.
//
// States: idle; dragging (the view holds the stylus capture, every repaint takes the fast path);
// animating (m_scrolling: the strip glides to another cell, paints draw nothing, further scroll
// requests are refused and idle work is off; the current picture changes at the end).
class CStripView : public platform::ViewWidget, public CDocumentView {
public:
    static constexpr int kAnimationTimer = 1;
    static constexpr int kAnimationPeriodMs = 20;

    CStripView(const StripParams& params, COvViewDoc* album, ViewHost* host, QWidget* parent = nullptr);
    ~CStripView() override;

    const StripParams& Params() const { return m_params; }
    COvViewDoc* Album() const { return m_album; }
    void SetAlbum(COvViewDoc* album);

    // Starts the animation that brings picture `index` in at `speed` pixels a tick. False, doing
    // nothing, without pictures, for an index outside the album, or while an animation runs.
    bool ScrollToPicture(int index, int speed);
    // Ends a glide at once at its target, as its last tick would. False when none runs.
    bool EndGlide();

    // The band into `target`'s bottom rows; `picture` (may be null) is the current picture's full
    // bitmap: with it the band frosts the rows the last full repaint drew beneath it; `offset` shifts
    // the cells (the animation).
    void DrawStrip(platform::Bitmap& target, const platform::Bitmap* picture, int offset);
    void DrawOutlinedText(platform::DC& dc, const QString& text, int x, int y);
    int CellOffset(int n);
    int HitTestStrip(int x);

    // Some picture's thumbnail or flags changed without a redraw request (the idle work): every strip
    // view of that album brings its cell layout up to date.

    // CDocumentView
    void OnUpdate(CDocumentView* sender) override;
    void OnPictureUpdate(CDocumentView* sender, int index) override;

    // Input and timers, public so that tests can deliver them as the window system does.
    void OnStylusDown(QPoint p) override;
    void OnStylusMove(QPoint p) override;
    void OnStylusUp(QPoint p) override;
    void OnTapAndHold(QPoint p) override;
    bool OnKeyDown(int deviceKey) override;
    void OnTimer(int id) override;

    // State, for the frame and for tests.
    bool IsScrolling() const { return m_scrolling; }
    bool HasCapture() const { return m_capture; }
    int ScrollPos() const { return m_scrollPos; }
    int ScrollStep() const { return m_scrollStep; }
    int ScrollDistance() const { return m_scrollDistance; }
    int ScrollTarget() const { return m_scrollTarget; }
    int StripStart() const { return m_stripStart; }
    // The rows the picture is placed in: above the band, or the whole view.
    int PictureAreaHeight() const;
    // Where the current picture is drawn in view pixels; empty without one.
    platform::Rect PictureRect() const;
    platform::Rect StripRect() const;
    // The size line of the on-screen information for the current picture; empty without one.
    QString InfoSizeText() const;
    // Full screen: the picture has the whole view on black, and the strip shows over it only while
    // `stripShown`.
    void SetScreenOnly(bool screenOnly, bool stripShown);

protected:
    void OnDraw(platform::Bitmap& surface) override;
    void hideEvent(QHideEvent* event) override;
    // The font of the placeholder texts when the parameters ask for the view's own small one.
    virtual const platform::Font* SmallFont() const { return nullptr; }

private:
    void DrawPictureBuffered(platform::DC& dc);
    void DrawPictureFast(platform::DC& dc);
    // The picture placed, stretched and its margins filled; false for an empty album.
    void DrawPicture(platform::DC& dc, int panX, int panY);
    // The current picture decoded for the picture area of `dc` (or whole, as the album decides).
    void EnsureShown(const platform::DC& dc);
    void DrawCells(platform::DC& band, int offset);
    void KeepBackdrop(const platform::Bitmap& canvas);
    bool CurrentLarger() const;
    bool InPictureArea(int y, bool press) const;
    void ShowImageMenu(QPoint p);
    void EndDrag();
    Image* Current() const;

    const StripParams& m_params;
    COvViewDoc* m_album = nullptr;
    ViewHost* m_host = nullptr;
    StripCells m_cells;

    platform::Point m_downPoint;
    platform::Point m_movePoint;
    platform::Font m_font;
    int m_scrollPos = 0;
    int m_scrollStep = 0;
    int m_scrollDistance = 0;
    int m_scrollTarget = -1;
    int m_stripStart = 0;
    bool m_scrolling = false;

    bool m_capture = false;
    bool m_pressActive = false;    // a left press whose release has not come yet
    bool m_holdOnCurrent = false;  // that press was on the current cell: a hold opens the Image menu
    bool m_reportingFailure = false;
    bool m_screenOnly = false;
    bool m_bandShown = true;
    std::unique_ptr<platform::Bitmap> m_offscreen;
    std::unique_ptr<platform::Bitmap> m_band;
    // The picture's rows under the band as the last full repaint drew them: the animation's ticks
    // draw only the band and frost these again.
    std::unique_ptr<platform::Bitmap> m_backdrop;
    platform::ScaledPictureCache m_scaled;  // the reduced picture, filtered, for the current zoom
};
