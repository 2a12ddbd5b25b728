#pragma once

#include <QWidget>

#include "res/Menus.h"

class QToolButton;

namespace app {

class CommandActions;

// The bottom menu bar: drop-down buttons opening the popups of a menu, then the buttons of a toolbar.
class CCommandBar : public QWidget {
    Q_OBJECT
public:
    CCommandBar(const res::MenuBar& bar, CommandActions& actions, QWidget* parent = nullptr);

    // The drop-down button opening popup `index` of the bar's menu.
    QToolButton* DropDown(int index) const;
    QMenu* PopupMenu(int index) const;

private:
    std::vector<QToolButton*> dropDowns_;
};

}  // namespace app
