/*
 * Builds the menu bar once, in its constructor, from a resource description: drop-down buttons
 * with their menus, then the toolbar's buttons, then a stretch that keeps them to the left. The
 * menus are made of the shared CommandActions, so a choice goes through the same dispatcher as an
 * accelerator. At the end the texts are shrunk until the bar fits.
 */
#include "app/frame/CommandBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

#include "app/frame/BarStyle.h"
#include "app/frame/CommandActions.h"
#include "app/frame/PlainToolBar.h"
#include "res/Strings.h"
#include "res/Toolbars.h"

namespace app {

namespace {
constexpr int kDeviceWidth = 240;
}

CCommandBar::CCommandBar(const res::MenuBar& bar, CommandActions& actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("commandBar"));
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(BarStyleSheet(objectName()));
    setFixedHeight(kMenuBarHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    const res::Menu* menu = res::FindMenu(bar.menu);
    for (const res::MenuBarDropDown& d : bar.dropDowns) {
        auto* button = new QToolButton(this);
        button->setText(res::LoadString(d.textId));
        if (d.tooltipId) button->setToolTip(res::LoadString(d.tooltipId));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setPopupMode(QToolButton::InstantPopup);
        // The style sheet selects on this property to give the drop-down buttons a narrower
        // padding.
        button->setProperty("dropDown", true);
        // A popup number beyond the menu's popups, or a negative one, which the cast makes huge,
        // leaves a button without a menu.
        if (menu && size_t(d.popup) < menu->popups.size())
            button->setMenu(actions.BuildMenu(menu->popups[size_t(d.popup)], button));
        QFont font = button->font();
        font.setPixelSize(11);
        button->setFont(font);
        layout->addWidget(button);
        dropDowns_.push_back(button);
    }
    if (const res::Toolbar* toolbar = res::FindToolbar(bar.toolbar)) {
        layout->addSpacing(4);
        // The menu bar's buttons are square, as high as their pictures.
        AddToolbarButtons(*toolbar, actions, QSize(toolbar->imageHeight, toolbar->imageHeight), layout, this);
    }
    layout->addStretch(1);
    // The bar fits the device's 240 pixels in every language: longer texts get a smaller font.
    for (int pixels = 10; pixels >= 8 && layout->minimumSize().width() > kDeviceWidth; --pixels) {
        // The buttons start at 11 pixels and then try 10, 9 and 8, stopping at the first size that
        // fits. Texts still too wide at 8 stay at 8. The toolbar's buttons keep their size.
        for (QToolButton* button : dropDowns_) {
            QFont font = button->font();
            font.setPixelSize(pixels);
            button->setFont(font);
        }
        // A layout caches its minimum size; dropping it makes the loop's test measure the new
        // fonts.
        layout->invalidate();
    }
}

// The index counts the buttons from 0 in the order they were made; one out of range gives null,
// which PopupMenu passes on.
QToolButton* CCommandBar::DropDown(int index) const {
    return index >= 0 && size_t(index) < dropDowns_.size() ? dropDowns_[size_t(index)] : nullptr;
}

QMenu* CCommandBar::PopupMenu(int index) const {
    QToolButton* button = DropDown(index);
    return button ? button->menu() : nullptr;
}

}  // namespace app
