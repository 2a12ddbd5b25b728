#pragma once

#include "views/CurrentCellMark.h"
#include <QString>

#include "platform/gdi/Color.h"
#include "platform/gdi/Font.h"

// What tells the device's thumbnails grid from the desktop's. Everything else of the view is one code.
struct GridParams {
    int fixedColumns = 0;         // columns whatever the width; 0: as many as the width holds
    bool thumbnailSizes = false;  // the Thumbnail Size setting chooses the cell, else Small
    bool screenThumbnails = false;  // thumbnails are made for the cell at the screen's pixel ratio, else 50 pixels
    QString fontFace;             // the label's font above Small; empty: the desktop's own
    int fontHeight = 0;           // as platform::Font takes it
    bool elideNames = false;      // a name too long for its label loses its middle, else its end

    platform::Color background = 0;
    platform::Color cell = 0;
    platform::Color label = 0;
    platform::Color labelText = 0;
    platform::Color selectedCell = 0;
    platform::Color selectedText = 0;
    CurrentCellMark current;  // the mark round the current cell; none on the device

    bool navigationKeys = false;    // arrows, Home/End and Page Up/Down move the current cell
    bool extendedSelection = false; // Ctrl+click toggles, Shift+click extends
    bool openOnActivate = false;    // double-click and Enter open the film strip
    bool sizeByCtrlWheel = false;   // Ctrl+wheel steps the Thumbnail Size
    bool dragOut = false;           // dragging cells gives their files to another program
    // A scroll line is a third of a row (a wheel notch, a row) and a page the view's height; else the
    // device's fixed 10 and 15 pixels, which at 285-pixel rows would crawl.
    bool stepsFollowRows = false;
};

const GridParams& DeviceGridParams();
const GridParams& DesktopGridParams();
// The parameters of the presentation chosen for this run.
const GridParams& CurrentGridParams();
// The labels' font: the one the parameters name, else the desktop's own at its size.
platform::Font GridLabelFont(const GridParams& params);
