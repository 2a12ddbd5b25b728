#include "views/GridParams.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "platform/Presentation.h"

namespace {

platform::Color FromQt(const QColor& c) {
    return platform::RGB(c.red(), c.green(), c.blue());
}

GridParams MakeDevice() {
    GridParams p;
    p.fixedColumns = 4;
    p.fontFace = QStringLiteral("Tahoma");
    p.fontHeight = -9;
    p.background = platform::RGB(70, 70, 100);
    p.cell = platform::RGB(189, 185, 177);
    p.label = platform::RGB(223, 158, 111);
    p.labelText = platform::RGB(0, 0, 0);
    p.selectedCell = platform::RGB(10, 37, 109);
    p.selectedText = p.labelText;
    return p;
}

// In the palette's colours, read once the application exists.
GridParams MakeDesktop() {
    GridParams p;
    p.thumbnailSizes = true;
    p.screenThumbnails = true;
    p.elideNames = true;
    const QPalette palette = QGuiApplication::palette();
    p.background = FromQt(palette.color(QPalette::Base));
    p.cell = FromQt(palette.color(QPalette::AlternateBase));
    p.label = p.cell;
    p.labelText = FromQt(palette.color(QPalette::Text));
    // Selected cells in a light tone of the highlight, so that the current one's frame in the
    // highlight itself shows on them too.
    const QColor highlight = palette.color(QPalette::Highlight), base = palette.color(QPalette::Base);
    p.selectedCell = platform::RGB((highlight.red() * 2 + base.red() * 3) / 5, (highlight.green() * 2 + base.green() * 3) / 5,
                                   (highlight.blue() * 2 + base.blue() * 3) / 5);
    p.selectedText = p.labelText;
    p.current = DesktopCurrentCellMark();
    p.navigationKeys = true;
    p.extendedSelection = true;
    p.openOnActivate = true;
    p.sizeByCtrlWheel = true;
    p.dragOut = true;
    p.stepsFollowRows = true;
    return p;
}

}  // namespace

const GridParams& DeviceGridParams() {
    static const GridParams p = MakeDevice();
    return p;
}

const GridParams& DesktopGridParams() {
    static const GridParams p = MakeDesktop();
    return p;
}

const GridParams& CurrentGridParams() {
    return platform::Presentation::Current().IsDesktop() ? DesktopGridParams() : DeviceGridParams();
}

platform::Font GridLabelFont(const GridParams& params) {
    if (!params.fontFace.isEmpty()) return platform::Font(params.fontFace, params.fontHeight, 400);
    // The size as the desktop's other texts get it: a point size is turned into pixels at the screen's
    // resolution, as the menus' own text is.
    const QFont font = QGuiApplication::font();
    return platform::Font(font.family(), -std::max(8, QFontInfo(font).pixelSize()), 400);
}
