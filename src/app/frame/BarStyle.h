#pragma once

#include <QColor>
#include <QString>

namespace app {

// One look for the menu bar and the mode toolbars, as the device drew them: a light button face with
// a dark line along the top, flat buttons that show a frame only when pressed or down.
constexpr int kMenuBarHeight = 26;
constexpr int kModeToolbarHeight = 24;
QColor ButtonFace();
QString BarStyleSheet(const QString& objectName);

}  // namespace app
