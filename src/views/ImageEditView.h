#pragma once

#include <QPoint>

#include "album/DocumentBase.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/ScaledPictureCache.h"
#include "platform/qt/ViewWidget.h"
#include "views/PicturePlacement.h"

class COvViewDoc;
class Image;
class ViewHost;
namespace platform {
class DC;
}

// Edit mode: the current picture alone at the album's zoom, centred when it fits and panned by
// dragging when it does not. In crop mode a drag draws a rubber band and a tap inside it cuts the
// picture down to it.
//
// States: pan mode (initial) or crop mode; in each, idle or dragging (the view holds the stylus
// capture). Every album update leaves crop mode.
class CImageEditView : public platform::ViewWidget, public CDocumentView {
public:
    static constexpr int kBlinkTimer = 12;
    static constexpr int kBlinkPeriodMs = 300;

    CImageEditView(COvViewDoc* album, ViewHost* host, QWidget* parent = nullptr);
    ~CImageEditView() override;

    // The first stop of the command route; true for the command it handles ("Crop").
    bool OnCommand(int command);
    void ToggleCrop();
    void CancelCrop();
    void PerformCrop();
    // The band changes between black and white dashes.
    void BlinkStep();

    // CDocumentView
    void OnUpdate(CDocumentView* sender) override;
    void OnPictureUpdate(CDocumentView* sender, int index) override;

    // Input and timers, public so that tests can deliver them as the window system does.
    void OnStylusDown(QPoint p) override;
    void OnStylusMove(QPoint p) override;
    void OnStylusUp(QPoint p) override;
    bool OnKeyDown(int deviceKey) override;
    void OnTimer(int id) override;

    // State, for scripts and tests.
    bool CropMode() const { return m_cropMode; }
    const platform::Rect& CropRect() const { return m_cropRect; }
    platform::Point CropAnchor() const { return m_cropAnchor; }
    bool HasCapture() const { return m_capture; }
    // True when the next blink draws the band in black.
    static bool BlinkPhase() { return s_blinkPhase; }
    // Where the current picture is drawn in view pixels; empty without one.
    platform::Rect PictureRect() const;

protected:
    void OnDraw(platform::Bitmap& surface) override;
    void hideEvent(QHideEvent* event) override;
    // A double tap is not a second press.
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Image* Current() const;
    bool Overflows() const;
    PicturePlacement Placement() const;
    bool BandShown() const;
    void DrawBand(platform::DC& dc) const;
    void SetCropButton(bool down);
    void UpdateCursor();

    platform::Rect m_cropRect;
    platform::Point m_cropAnchor;
    platform::Point m_dragStart;
    platform::Point m_dragPos;
    // The desktop's band: which corner a press took (0 top-left ... 3 bottom-left), -1 none; a press
    // inside the band moves it by the stylus's way from m_cropAnchor.
    int HandleAt(platform::Point p) const;
    void DrawHandles(platform::DC& dc) const;

    // Desktop: the band is black dashes on a white line, with corner handles that resize it and an
    // inside that moves it; Enter crops. The device's blinks and crops at a tap inside.
    struct CropLook {
        bool blinking;
        bool handles;
    };
    static const CropLook& CurrentCropLook();
    const CropLook& m_look = CurrentCropLook();
    int m_handle = -1;
    bool m_moving = false;
    platform::Rect m_moveStart;

    platform::Pen m_dashPen{platform::PenStyle::Dash, 0};
    platform::Font m_font;
    platform::ScaledPictureCache m_scaled;  // the reduced picture, filtered, for the current zoom
    bool m_cropMode = false;

    COvViewDoc* m_album = nullptr;
    ViewHost* m_host = nullptr;
    bool m_capture = false;
    bool m_bandBlack = true;  // the look the last blink left the band in

    static bool s_blinkPhase;
};
