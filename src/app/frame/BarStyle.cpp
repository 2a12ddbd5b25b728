#include "app/frame/BarStyle.h"

namespace app {

QColor ButtonFace() {
    return QColor(220, 220, 228);
}

QString BarStyleSheet(const QString& objectName) {
    return QStringLiteral(
               "#%1 { background: rgb(220,220,228); border-top: 1px solid rgb(120,120,140); }"
               "#%1 QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 1px 3px;"
               " color: black; background: transparent; margin: 0; }"
               "#%1 QToolButton:hover { border-color: rgb(150,150,170); background: rgb(236,236,242); }"
               "#%1 QToolButton:pressed, #%1 QToolButton:checked { border-color: rgb(90,90,110);"
               " background: rgb(196,196,210); }"
               "#%1 QToolButton::menu-indicator { image: none; width: 0; }"
               "#%1 QToolButton[dropDown=\"true\"] { padding: 1px 1px; }"
               "#%1 QFrame[separator=\"true\"] { background: rgb(150,150,170); }")
        .arg(objectName);
}

}  // namespace app
