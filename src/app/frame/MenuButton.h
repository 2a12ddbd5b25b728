#pragma once

#include <QString>

class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

namespace app {

// A tool-bar button that opens `menu` at once when pressed.
QToolButton* MakeMenuButton(const QString& caption, QMenu* menu, QWidget* parent);

// The sub-menu of the bar that holds the command's item; null when none does.
QMenu* SubMenuHolding(const QMenuBar& bar, int command);

}  // namespace app
