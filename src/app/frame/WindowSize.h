#pragma once

#include <QSize>

namespace app {

// 240 wide, the view 268 high over the 26-pixel menu bar when no mode toolbar shows: the device's
// screen less its task bar.
QSize DefaultWindowSize();
// The size the main window had when it was last closed, kept in the settings key; invalid when none.
QSize RememberedWindowSize();
void RememberWindowSize(QSize size);

}  // namespace app
