#include "app/startup/CommandList.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <vector>

#include "res/CommandIds.h"
#include "res/DesktopMenus.h"
#include "res/Menus.h"
#include "res/Strings.h"

namespace app {

namespace {

QString ItemText(int textId) {
    QString text = res::LoadString(textId);
    text = text.section(QLatin1Char('\t'), 0, 0);  // without the key named after a tab
    return text.remove(QLatin1Char('&'));
}

void CollectPaths(const res::MenuItems& items, const QString& path, QMap<int, QStringList>& paths) {
    for (const res::MenuItem& item : items) {
        if (item.IsSeparator()) continue;
        const QString here =
            path.isEmpty() ? ItemText(item.textId) : path + QLatin1String(" > ") + ItemText(item.textId);
        if (item.IsPopup())
            CollectPaths(item.children, here, paths);
        else if (item.command && !paths[item.command].contains(here))
            paths[item.command] << here;
    }
}

}  // namespace

QString CommandListText() {
    QMap<int, QStringList> paths;
    for (const res::Menu* menu :
         {&res::MainMenu(), &res::ActionMenu(), &res::SortMenu(), &res::ChooserMenu()})
        CollectPaths(menu->popups, QString(), paths);
    CollectPaths(res::DesktopMenuBar(), QString(), paths);
    std::vector<res::CommandName> commands(std::begin(res::kCommandNames), std::end(res::kCommandNames));
    std::sort(commands.begin(), commands.end(),
              [](const res::CommandName& a, const res::CommandName& b) { return a.command < b.command; });
    QString text;
    for (const res::CommandName& c : commands) {
        const QStringList where = paths.value(c.command);
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(c.command)
                    .arg(QLatin1String(c.name), -28)
                    .arg(where.isEmpty() ? QStringLiteral("-") : where.join(QLatin1String("; ")));
    }
    return text;
}

}  // namespace app
