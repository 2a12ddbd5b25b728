#pragma once

#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <vector>

class QAction;
class QMenu;

namespace app {

// A menu's text as a user reads it: mnemonic ampersands gone, "&&" a plain "&".
QString ReadableMenuText(const QString& text);

// The item at `path` (the texts from the bar's title down, as read) of the bar's menus, ready to be
// triggered; null with the reason when it is absent, hidden, disabled or a sub-menu.
QAction* FindMenuItem(const std::vector<QMenu*>& bar, const QStringList& path, QString& why);

// The bar as shown: `[{"title", "items": [{"text", "command", "shortcut", "enabled", "checked",
// "visible", "items"}]}]`, sub-menus nested, separators left out.
QJsonArray MenuBarState(const std::vector<QMenu*>& bar);

}  // namespace app
