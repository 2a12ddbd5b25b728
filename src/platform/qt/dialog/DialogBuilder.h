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
    float scale = 1.0f;  // the template's desktop scale where it applies
    int X(int x) const { return int(float(x * cx) * scale) / 4; }
    int Y(int y) const { return int(float(y * cy) * scale) / 8; }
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
// How a dialog is sized: as on the device (the template's font, shrunk to fit `maxWidth`; 0 for no
// limit), or at its natural size (the platform's dialog font, the template's desktop scale).
struct DialogSizing {
    bool natural = false;
    int maxWidth = 0;
    // Controls marked desktop-only are shown (else they are built hidden).
    bool desktopControls = false;
};

BuiltDialog BuildDialog(const res::DialogTemplate& tmpl, QWidget& dialog, const DialogSizing& sizing);

// The client size a full-screen template needs where it does not fill a window: the extent of its
// controls, which the template's own size may not give.
QSize NaturalTemplateSize(const res::DialogTemplate& tmpl);

// The control kind recorded by BuildDialog, or -1 for a widget it did not make.
int ControlKindOf(const QWidget* control);

}  // namespace platform
