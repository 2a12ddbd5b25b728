#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace app {

// The desktop's full screen: only the picture. The bars around the views hide while it lasts and come
// back as they were; the picture views' strip slides in while the pointer is at the bottom edge and
// leaves 2 s after it went; the pointer hides after 2 s without moving.
class FullScreenChrome : public QObject {
public:
    static constexpr int kStripLingerMs = 2000;
    static constexpr int kPointerHideMs = 2000;
    // Rows at the bottom edge that call the strip in.
    static constexpr int kBottomEdge = 4;
    // Rows at the bottom where the strip, once in, stays while the pointer is over it.
    static constexpr int kStripZone = 80;

    // `views` tells the picture views whether the screen is theirs alone and whether the strip shows.
    using ViewState = std::function<void(bool fullScreen, bool stripShown)>;
    FullScreenChrome(QWidget& window, ViewState views);

    // The bars to hide; asked again at each Enter, as the mode's tool bar changes with the view.
    void SetBars(std::function<std::vector<QWidget*>()> bars) { m_bars = std::move(bars); }
    void Enter();
    void Leave();
    bool Active() const { return m_active; }
    bool StripShown() const { return m_stripShown; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PointerMoved(int y);
    void ShowStrip(bool shown);

    QWidget& m_window;
    ViewState m_views;
    std::function<std::vector<QWidget*>()> m_bars;
    std::vector<QPointer<QWidget>> m_hidden;  // the bars this full screen hid
    bool m_active = false;
    bool m_stripShown = false;
    QTimer m_stripTimer;
    QTimer m_pointerTimer;
};

}  // namespace app
