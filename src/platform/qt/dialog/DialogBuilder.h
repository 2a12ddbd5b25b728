#pragma once

#include <QFont>
#include <QSize>
#include <map>

#include "res/DialogTemplate.h"

class QWidget;

namespace platform {

// Dialog units of a font, as the device measured them: cx the average width of the Latin letters, cy
// the line height. A horizontal unit is cx / 4 pixels, a vertical one cy / 8.
struct DialogUnits {
    int cx = 4, cy = 8;
    int X(int x) const { return x * cx / 4; }
    int Y(int y) const { return y * cy / 8; }
};

DialogUnits UnitsOf(const QFont& font);

// The template's font: its face ("System" and "Tahoma" become the system's sans-serif) at its point
// size (96 dots an inch), made narrower and then smaller, down to a readable floor, until the
// dialog's width fits `maxWidth` pixels.
QFont DialogFont(const res::DialogTemplate& tmpl, int maxWidth);

// The control kind as scripts name it: static, edit, button, check, radio, list, combo, tree, spin,
// slider or other.
const char* KindName(res::ControlKind kind);

struct BuiltDialog {
    DialogUnits units;
    QSize size;                        // the client size in pixels
    std::map<int, QWidget*> controls;  // by number
};

// Builds the template's controls as children of `dialog`: each control's object name is its number,
// its kind is in the property "controlKind", texts come from the string table in the current
// language. Bitmaps of picture buttons come from the program's bitmaps.
BuiltDialog BuildDialog(const res::DialogTemplate& tmpl, QWidget& dialog, int maxWidth);

// The control kind recorded by BuildDialog, or -1 for a widget it did not make.
int ControlKindOf(const QWidget* control);

}  // namespace platform
