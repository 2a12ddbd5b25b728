#include "views/CurrentCellMark.h"

#include <QGuiApplication>
#include <QPalette>

#include "platform/gdi/DC.h"

CurrentCellMark DesktopCurrentCellMark() {
    const QColor c = QGuiApplication::palette().color(QPalette::Highlight);
    return {2, platform::RGB(c.red(), c.green(), c.blue())};
}

void DrawCurrentCellMark(platform::DC& dc, const platform::Rect& r, const CurrentCellMark& mark) {
    const int t = mark.width;
    if (t <= 0) return;
    dc.FillRect({r.left, r.top, r.right, r.top + t}, mark.color);
    dc.FillRect({r.left, r.bottom - t, r.right, r.bottom}, mark.color);
    dc.FillRect({r.left, r.top, r.left + t, r.bottom}, mark.color);
    dc.FillRect({r.right - t, r.top, r.right, r.bottom}, mark.color);
}
