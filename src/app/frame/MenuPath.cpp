#include "app/frame/MenuPath.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>

namespace app {

namespace {

// A menu brings its items up to date as it opens; a script reads and picks them as a user would see them.
void Refresh(QMenu* menu) {
    QMetaObject::invokeMethod(menu, "aboutToShow", Qt::DirectConnection);
}

QAction* FindIn(QMenu* menu, const QString& text) {
    Refresh(menu);
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && ReadableMenuText(action->text()) == text) return action;
    return nullptr;
}

QJsonArray ItemsOf(QMenu* menu) {
    Refresh(menu);
    QJsonArray items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        QJsonObject o{{QStringLiteral("text"), ReadableMenuText(action->text())},
                      {QStringLiteral("command"), action->data().isValid() ? action->data().toInt() : 0},
                      {QStringLiteral("shortcut"), action->shortcut().toString(QKeySequence::PortableText)},
                      {QStringLiteral("enabled"), action->isEnabled()},
                      {QStringLiteral("checked"), action->isCheckable() && action->isChecked()},
                      {QStringLiteral("visible"), action->isVisible()}};
        if (QMenu* sub = action->menu()) o[QStringLiteral("items")] = ItemsOf(sub);
        items.append(o);
    }
    return items;
}

}  // namespace

QString ReadableMenuText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    // A tab separates the shortcut some menus write into their texts.
    return out.section(QLatin1Char('\t'), 0, 0);
}

QAction* FindMenuItem(const std::vector<QMenu*>& bar, const QStringList& path, QString& why) {
    if (path.size() < 2) {
        why = QStringLiteral("a menu item is named by its menu's title and its text, as File>Open");
        return nullptr;
    }
    QMenu* menu = nullptr;
    for (QMenu* m : bar)
        if (m && ReadableMenuText(m->title()) == path[0]) menu = m;
    if (!menu) {
        why = QStringLiteral("the menu bar has no menu \"%1\"").arg(path[0]);
        return nullptr;
    }
    for (qsizetype i = 1; i < path.size(); ++i) {
        QAction* action = FindIn(menu, path[i]);
        if (!action) {
            why = QStringLiteral("the menu \"%1\" has no item \"%2\"").arg(path[i - 1], path[i]);
            return nullptr;
        }
        if (!action->isVisible() || !action->isEnabled()) {
            why = QStringLiteral("the item \"%1\" is %2")
                      .arg(path[i], action->isVisible() ? "disabled" : "hidden");
            return nullptr;
        }
        const bool last = i + 1 == path.size();
        if (last != (action->menu() == nullptr)) {
            why = last ? QStringLiteral("\"%1\" opens a sub-menu; name one of its items").arg(path[i])
                       : QStringLiteral("\"%1\" has no sub-menu").arg(path[i]);
            return nullptr;
        }
        if (last) return action;
        menu = action->menu();
    }
    return nullptr;
}

QJsonArray MenuBarState(const std::vector<QMenu*>& bar) {
    QJsonArray menus;
    for (QMenu* menu : bar) {
        if (!menu) continue;
        menus.append(QJsonObject{{QStringLiteral("title"), ReadableMenuText(menu->title())},
                                 {QStringLiteral("items"), ItemsOf(menu)}});
    }
    return menus;
}

}  // namespace app
