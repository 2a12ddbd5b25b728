/*
 * Supplies the button colour and the style sheet that give the bars their common look. Colours are
 * palette references and no fixed values, so they follow the desktop's theme.
 */
#include "app/frame/BarStyle.h"

#include <QGuiApplication>
#include <QPalette>

namespace app {

// The bars' colours are the desktop's (its palette, so a dark theme applies); only their shape is ours.
QColor ButtonFace() {
    return QGuiApplication::palette().color(QPalette::Button);
}

// The rules apply to the widget with this object name and the buttons and separators inside it.
// Each %1 is replaced, so "commandBar" gives "#commandBar QToolButton"; a widget whose object name
// differs gets none of the look.
QString BarStyleSheet(const QString& objectName) {
    return QStringLiteral(
               "#%1 { background: palette(button); border-top: 1px solid palette(mid); }"
               "#%1 QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 1px 3px;"
               " color: palette(button-text); background: transparent; margin: 0; }"
               "#%1 QToolButton:hover { border-color: palette(mid); background: palette(light); }"
               "#%1 QToolButton:pressed, #%1 QToolButton:checked { border-color: palette(dark);"
               " background: palette(mid); }"
               "#%1 QToolButton::menu-indicator { image: none; width: 0; }"
               "#%1 QToolButton[dropDown=\"true\"] { padding: 1px 1px; }"
               "#%1 QFrame[separator=\"true\"] { background: palette(mid); }")
        .arg(objectName);
}

}  // namespace app
