#include "app/frame/MenuButton.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace app {

namespace {

QMenu* Holding(QMenu& menu, int command) {
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            if (QMenu* found = Holding(*sub, command)) return found;
        } else if (action->data().toInt() == command) {
            return &menu;
        }
    }
    return nullptr;
}

}  // namespace

QToolButton* MakeMenuButton(const QString& caption, QMenu* menu, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QMenu* SubMenuHolding(const QMenuBar& bar, int command) {
    for (QAction* action : bar.actions())
        if (QMenu* menu = action->menu())
            if (QMenu* found = Holding(*menu, command)) return found;
    return nullptr;
}

}  // namespace app
