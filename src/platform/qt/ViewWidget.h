#pragma once

#include <QBasicTimer>
#include <QPoint>
#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"

namespace platform {

class DeviceScrollBar;

// A custom-drawn window of the device: it owns a back buffer of its client size, which is the
// window's drawing surface. OnDraw renders a whole repaint into it; code outside a paint cycle may
// draw into BackBuffer() and call ShowBuffer() to put it on screen at once. Stylus, keys and timers
// arrive as the device delivered them.
class ViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ViewWidget(QWidget* parent = nullptr);
    ~ViewWidget() override;

    // The back buffer's pixel format: the form Qt's raster backing stores hold (RGB32), so a present
    // copies without converting (bench/views/compare_desktop_grid.sh).
    static constexpr PixelFormat kBufferFormat = PixelFormat::Bgrx32;

    // Null while the client area is empty or the buffer could not be made. Its size is the client
    // area's; its scale follows the screen's device pixel ratio (rounded up), so what is drawn into it
    // is as sharp as the screen.
    Bitmap* BackBuffer() { return buffer_.get(); }
    int BufferScale() const;
    // The client area leaves out the vertical scroll bar while it shows.
    int ClientWidth() const;
    int ClientHeight() const { return height(); }

    // Schedules a repaint through OnDraw.
    void Invalidate();
    // Schedules a repaint of part of the client area; OnDraw then sees the bounding box of every part
    // asked for since the last repaint as PaintBox().
    void InvalidateRect(const Rect& rect);
    // Moves the window's pixels by dy (negative: up) and schedules the uncovered rows.
    void ScrollWindow(int dy);
    // Repaints the scheduled part through OnDraw and shows that part before returning.
    void UpdateInvalid();
    // Repaints through OnDraw before returning.
    void UpdateWindow();
    // Shows the back buffer as it is now, without OnDraw.
    void ShowBuffer();

    // Timers by identifier, as the device's window timers: setting an existing one restarts it.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool HasTimer(int id) const;

    // The child identifier the frame lays views out by.
    int ChildId() const { return childId_; }
    void SetChildId(int id) { childId_ = id; }

    // Renders OnDraw into the back buffer without showing it (offscreen rendering, tests): the part
    // scheduled since the last repaint, or all of it.
    void RenderNow();

    // The window style with a vertical scroll bar at the right edge, outside the client area. Null
    // until made.
    DeviceScrollBar* MakeVerticalScrollBar();
    DeviceScrollBar* VerticalScrollBar() const { return scrollBar_; }
    void ShowVerticalScrollBar(bool show);

signals:
    // Any input, timer or repaint: the application's idle work may have something to do again.
    void activity();

protected:
    virtual void OnDraw(Bitmap& surface) = 0;
    // During OnDraw: the part of the client area being repainted (all of it unless a part was asked).
    const Rect& PaintBox() const { return paintBox_; }
    virtual void OnStylusDown(QPoint) {}
    virtual void OnStylusMove(QPoint) {}
    virtual void OnStylusUp(QPoint) {}
    // The context-menu gesture: a press handed to RecognizeHold and held still, or the right mouse button.
    virtual void OnTapAndHold(QPoint) {}
    // From OnStylusDown: asks the gesture recogniser about this press. Only such a press can become a
    // hold; any other press stays a plain press however long it rests before moving.
    void RecognizeHold(QPoint p);
    // True when handled; unhandled keys go to the parent window.
    virtual bool OnKeyDown(int /*deviceKey*/) { return false; }
    virtual void OnTimer(int /*id*/) {}
    virtual void OnSizeChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    bool EnsureBuffer();
    void CancelHold();
    void Render();
    Rect ClientRect() const { return {0, 0, ClientWidth(), ClientHeight()}; }

    std::unique_ptr<Bitmap> buffer_;
    bool dirty_ = true;
    Rect dirtyBox_;  // empty: all of it
    Rect paintBox_;
    DeviceScrollBar* scrollBar_ = nullptr;
    int childId_ = 0;
    std::map<int, std::unique_ptr<QBasicTimer>> timers_;
    QTimer holdTimer_;
    QPoint holdPoint_;
    bool stylusDown_ = false;
    bool holdFired_ = false;
};

// Maps a Qt key to the device's key code, or 0.
int DeviceKeyFromQt(int qtKey);

}  // namespace platform
