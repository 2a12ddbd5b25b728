#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace app {

// 240 wide, the view 268 high over the 26-pixel menu bar when no mode toolbar shows: the device's
// screen less its task bar.
QSize DefaultWindowSize();
// The size the main window had when it was last closed, kept in the settings key; invalid when none.
QSize RememberedWindowSize();
void RememberWindowSize(QSize size);

// Interactive runs on a desktop: the first start sizes the main window from its screen (about 60 %,
// centred), later starts restore its size and position. Off by default, so scripted runs and tests
// keep the device's size.
void SetDesktopPlacement(bool on);
// 60 % of the screen's available area (logical pixels, so a scale factor changes nothing), centred on it.
QRect FirstStartGeometry(const QRect& available);
// --window WxH: the client size every new main window takes; invalid for none.
void SetRequestedClientSize(QSize size);
QSize RequestedClientSize();
// The device pixels a new main window will have as PlaceMainWindow sizes it, before it exists: what
// the picture named on the command line is decoded for while the window is built. Its views are
// smaller, so a picture decoded for it covers them.
QSize ExpectedMainWindowPixels();
// Sizes (and on a desktop places) a new main window as the settings say.
void PlaceMainWindow(QWidget& window);
// The album chooser's window: the device's size at its corner, or on a desktop a window of its own
// centred on the screen under the pointer.
void PlaceChooserWindow(QWidget& window);
// Keeps the normal (not full-screen) window's size, and on a desktop its position and whether it was
// maximized.
void RememberMainWindow(const QWidget& window);

}  // namespace app
