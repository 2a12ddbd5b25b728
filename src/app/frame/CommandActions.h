#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "app/frame/FrameChrome.h"
#include "res/Menus.h"

class QAction;
class QActionGroup;
class QIcon;
class QKeySequence;
class QMenu;
class QWidget;

namespace app {

// One QAction per command number, made on first use from the resource tables: the menu text, the
// tooltip, the icon, the accelerator. Triggering one hands its number to the dispatcher; check marks
// are set only by the program (SetChecked), as the device's menus and check buttons were.
class CommandActions : public QObject {
    Q_OBJECT
public:
    using Dispatch = std::function<void(int command)>;

    // The shortcuts are bound to `window` and shown in the menus.
    CommandActions(QWidget* window, Dispatch dispatch, const std::vector<Shortcut>& shortcuts);

    QAction* Get(int command);
    bool Has(int command) const { return actions_.count(command) != 0; }
    // The action made for the command; null before it was made.
    const QAction* Find(int command) const {
        auto it = actions_.find(command);
        return it == actions_.end() ? nullptr : it->second;
    }
    // Makes the command a check item, initially `checked`. A check button (`button`) changes its own
    // state when pressed; a check item keeps its mark until the program changes it.
    void MakeCheckable(int command, bool checked, bool button = false);
    // Exactly one of the group carries the mark.
    void MakeRadioGroup(const std::vector<int>& commands, int checked);
    void SetChecked(int command, bool checked);
    // Takes the mark off the radio group that holds `command`: none of it is in use.
    void ClearRadioGroup(int command);
    bool IsChecked(int command) const;

    // A popup of a menu resource as a QMenu of these actions, sub-menus included.
    QMenu* BuildMenu(const res::MenuItem& popup, QWidget* parent);
    // The items of a popup into an existing menu.
    void AddItems(QMenu& menu, const res::MenuItems& items);

    // Triggers the enabled action one of whose shortcuts is `keys`, as the window system does for a
    // key press; false when none has it.
    bool TriggerShortcut(const QKeySequence& keys);

    // The bundled picture of a toolbar command; a null icon when there is none or it is not bundled.
    static QIcon IconOf(int command);

private:

    QWidget* window_;
    Dispatch dispatch_;
    std::map<int, QAction*> actions_;
    std::vector<QActionGroup*> groups_;
    std::vector<int> buttons_;
};

}  // namespace app
