#include "app/frame/PlainToolBar.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

#include "app/frame/BarStyle.h"
#include "app/frame/CommandActions.h"

namespace app {

QWidget* MakeBarSeparator(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setProperty("separator", true);
    line->setFixedWidth(1);
    line->setContentsMargins(0, 0, 0, 0);
    return line;
}

// The action must not be null, because its icon is read to choose the style. With a 16 x 16 icon
// size the button is 22 x 21.
QToolButton* MakeBarButton(QAction* action, QSize iconSize, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setIconSize(iconSize);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(iconSize.width() + 6, iconSize.height() + 5);
    // Without a bundled picture the button shows its tooltip text, short enough for a bar.
    button->setToolButtonStyle(action->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    if (action->icon().isNull()) {
        // The small font has to be set before measuring, since the width comes from the button's
        // own font metrics. Only the width follows the text; the height stays that of the icon
        // buttons.
        QFont font = button->font();
        font.setPixelSize(9);
        button->setFont(font);
        button->setFixedSize(
            QSize(button->fontMetrics().horizontalAdvance(action->text()) + 6, iconSize.height() + 5));
    }
    return button;
}

void AddToolbarButtons(const res::Toolbar& toolbar, CommandActions& actions, QSize iconSize, QHBoxLayout* layout,
                       QWidget* parent) {
    for (const res::ToolbarButton& b : toolbar.buttons) {
        if (b.style == res::ButtonStyle::Separator) {
            layout->addSpacing(2);
            layout->addWidget(MakeBarSeparator(parent));
            layout->addSpacing(2);
            continue;
        }
        // The check state goes into the action before the button is made from it.
        if (b.style == res::ButtonStyle::Check) actions.MakeCheckable(b.command, b.down, true);
        layout->addWidget(MakeBarButton(actions.Get(b.command), iconSize, parent));
    }
}

CPlainToolBar::CPlainToolBar(const res::Toolbar& toolbar, CommandActions& actions, const QString& name,
                             QSize iconSize, int height, QWidget* parent)
    : QWidget(parent), actions_(actions), iconSize_(iconSize), resource_(toolbar.resource),
      layout_(new QHBoxLayout(this)) {
    setObjectName(name);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(BarStyleSheet(name));
    setFixedHeight(height);
    layout_->setContentsMargins(2, 2, 2, 1);
    layout_->setSpacing(1);
    AddToolbarButtons(toolbar, actions, iconSize, layout_, this);
    layout_->addStretch(1);
}

void CPlainToolBar::AddButtons(const std::vector<int>& commands) {
    int at = layout_->count() - 1;  // before the stretch
    layout_->insertSpacing(at++, 2);
    layout_->insertWidget(at++, MakeBarSeparator(this));
    layout_->insertSpacing(at++, 2);
    for (int command : commands) layout_->insertWidget(at++, MakeBarButton(actions_.Get(command), iconSize_, this));
}

// Matches the number in the action's data, not the text or position. The search covers nested
// children too, and gives null when no button matches.
QToolButton* CPlainToolBar::ButtonOf(int command) const {
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (button->defaultAction() && button->defaultAction()->data().toInt() == command) return button;
    }
    return nullptr;
}

void CPlainToolBar::AddRightWidget(QWidget* widget) {
    layout_->addWidget(widget, 0, Qt::AlignVCenter);
}

}  // namespace app
