#include "app/frame/CommandActions.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QIcon>
#include <QMenu>
#include <QWidget>
#include <algorithm>

#include "res/CommandIds.h"
#include "res/Strings.h"
#include "res/Toolbars.h"

namespace app {

namespace {

struct IconName {
    int command;
    const char* file;
};

// The names lack folder and suffix: IconOf turns "move-first" into ":/icons/move-first.svg".
const IconName kIcons[] = {
    {res::ID_MOVE_FIRST, "move-first"},
    {res::ID_SKIP_BACK, "skip-back"},
    {res::ID_SKIP_FORWARD, "skip-forward"},
    {res::ID_MOVE_LAST, "move-last"},
    {res::ID_ROTATE_PLUS, "rotate-plus"},
    {res::ID_ROTATE_MINUS, "rotate-minus"},
    {res::ID_ZOOM_IN, "zoom-in"},
    {res::ID_ZOOM_OUT, "zoom-out"},
    {res::ID_SAVE_IMAGE, "save-image"},
    {res::ID_RELOAD, "reload"},
    {res::ID_CROP, "crop"},
    {res::ID_RESIZE, "resize"},
    {res::ID_ADJUST_CONTRAST, "adjust-contrast"},
    {res::ID_ADD_DIRECTORY, "add-directory"},
    {res::ID_ADD_PICTURE, "add-picture"},
    {res::ID_REMOVE_SELECTED, "remove-selected"},
    {res::ID_REMOVE_ALL, "remove-all"},
    {res::ID_MOVE_FILES, "move-files"},
    {res::ID_COPY_FILES, "copy-files"},
    {res::ID_DELETE_FILES, "delete-files"},
    {res::ID_TOOLBAR_BUTTON, "toolbar-button"},
    {res::ID_PREVIOUS_PICTURE, "previous-picture"},
    {res::ID_NEXT_PICTURE, "next-picture"},
};

// The menu text comes first, then the tooltip, so a command that is only on a toolbar still has a
// text. A command with neither gets an empty one.
QString TextOf(int command) {
    if (const int id = res::CommandTextId(command)) return res::LoadString(id);
    if (const int id = res::CommandTooltipId(command)) return res::LoadString(id);
    return QString();
}

}  // namespace

CommandActions::CommandActions(QWidget* window, Dispatch dispatch, const std::vector<Shortcut>& shortcuts)
    : QObject(window), window_(window), dispatch_(std::move(dispatch)) {
    // A command may have several keys (Redo: Ctrl+Y and Ctrl+Shift+Z); the first is the one shown.
    for (const Shortcut& s : shortcuts) {
        QAction* action = Get(s.command);
        QList<QKeySequence> keys = action->shortcuts();
        keys.append(QKeySequence(s.keys, QKeySequence::PortableText));
        action->setShortcuts(keys);
        // A button's tooltip names its key.
        if (keys.size() == 1 && res::CommandTooltipId(s.command))
            action->setToolTip(QStringLiteral("%1 (%2)").arg(action->toolTip(), keys[0].toString(QKeySequence::NativeText)));
        action->setShortcutContext(Qt::WindowShortcut);
        window_->addAction(action);
    }
}

// The returned action belongs to this object, and callers must not delete it, because actions_
// keeps the bare pointer.
QAction* CommandActions::Get(int command) {
    auto it = actions_.find(command);
    if (it != actions_.end()) return it->second;
    auto* action = new QAction(TextOf(command), this);
    // Without a tooltip of its own the action is left alone, and Qt then shows its text as the
    // tooltip.
    if (const int tip = res::CommandTooltipId(command)) action->setToolTip(res::LoadString(tip));
    action->setIcon(IconOf(command));
    action->setData(command);
    // Menu texts hold no mnemonics; a "&" is a character.
    action->setText(action->text().replace(QLatin1Char('&'), QLatin1String("&&")));
    // The mark goes back before the dispatch, so a handler starts from the state before the click.
    // With Info checked, the click unchecks it, this checks it again, and ToggleInfo then sets the
    // new state. Members of a radio group and check buttons keep what Qt set.
    connect(action, &QAction::triggered, this, [this, action, command] {
        // Qt toggles a checkable item on a click; the program alone sets the marks of menu items.
        if (action->isCheckable() && !action->actionGroup() &&
            std::find(buttons_.begin(), buttons_.end(), command) == buttons_.end())
            action->setChecked(!action->isChecked());
        if (dispatch_) dispatch_(command);
    });
    actions_.emplace(command, action);
    return action;
}

bool CommandActions::TriggerShortcut(const QKeySequence& keys) {
    for (const auto& [command, action] : actions_)
        if (action->isEnabled() && action->shortcuts().contains(keys)) {
            action->trigger();
            return true;
        }
    return false;
}

// Once a command is listed in buttons_ it stays a check button; a later call without `button`
// changes its mark but not its kind.
void CommandActions::MakeCheckable(int command, bool checked, bool button) {
    QAction* action = Get(command);
    if (button && std::find(buttons_.begin(), buttons_.end(), command) == buttons_.end())
        buttons_.push_back(command);
    action->setCheckable(true);
    action->setChecked(checked);
}

// A `checked` number that is not among the commands leaves the new group without a mark.
void CommandActions::MakeRadioGroup(const std::vector<int>& commands, int checked) {
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int command : commands) {
        QAction* action = Get(command);
        action->setCheckable(true);
        group->addAction(action);
        action->setChecked(command == checked);
    }
    groups_.push_back(group);
}

void CommandActions::ClearRadioGroup(int command) {
    const QAction* member = Find(command);
    QActionGroup* group = member ? member->actionGroup() : nullptr;
    if (!group) return;
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    if (QAction* checked = group->checkedAction()) checked->setChecked(false);
}

// Makes a missing action and turns a plain one into a check item, so no call of MakeCheckable is
// needed first. A command made checkable this way is not a check button, and its mark is restored
// after a click.
void CommandActions::SetChecked(int command, bool checked) {
    QAction* action = Get(command);
    if (!action->isCheckable()) action->setCheckable(true);
    action->setChecked(checked);
}

// Looks the action up without making one: an unknown command counts as unchecked.
bool CommandActions::IsChecked(int command) const {
    auto it = actions_.find(command);
    return it != actions_.end() && it->second->isChecked();
}

// The menu belongs to `parent`, while its actions stay with this object, so deleting a menu leaves
// the actions usable elsewhere.
QMenu* CommandActions::BuildMenu(const res::MenuItem& popup, QWidget* parent) {
    auto* menu = new QMenu(res::LoadString(popup.textId), parent);
    AddItems(*menu, popup.children);
    return menu;
}

void CommandActions::AddItems(QMenu& menu, const res::MenuItems& items) {
    for (const res::MenuItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (item.IsPopup()) {
            QMenu* sub = menu.addMenu(res::LoadString(item.textId));
            AddItems(*sub, item.children);
        } else {
            QAction* action = Get(item.command);
            // The menu's own text wins over a tooltip taken when the action was made for a toolbar.
            action->setText(res::LoadString(item.textId).replace(QLatin1Char('&'), QLatin1String("&&")));
            // The mark from the resource counts only while the action is not checkable yet.
            // Building another menu with the same command therefore keeps the mark it has by then.
            if ((item.flags & (res::kCheckable | res::kRadio | res::kChecked)) && !action->isCheckable())
                MakeCheckable(item.command, item.flags & res::kChecked);
            menu.addAction(action);
        }
    }
}

QIcon CommandActions::IconOf(int command) {
    for (const IconName& icon : kIcons) {
        if (icon.command != command) continue;
        const QString path = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon.file));
        if (QFile::exists(path)) return QIcon(path);
    }
    return QIcon();
}

}  // namespace app
