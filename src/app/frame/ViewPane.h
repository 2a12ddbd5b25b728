#pragma once

#include <QWidget>

namespace app {

// The frame's client area above the bars: the view carrying the main pane id covers all of it, the
// others are hidden.
class ViewPane : public QWidget {
    Q_OBJECT
public:
    explicit ViewPane(QWidget* parent = nullptr);
    void Relayout();

signals:
    // The client area took another size (window resized, bars shown or hidden, full screen).
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace app
