#pragma once

#include <QJsonObject>
#include <QString>

namespace platform {

class CDialog;

// What the scripted mode's `dialog` lines do to a running dialog, as a user would. Each gives false
// with a reason when the control is missing or cannot take the value.
namespace dialogscript {

// Slider or spin position, check box 0/1 (a click when it changes), radio button 1 (a click), list
// or combo index, edit text (replaced at once, one change notification), tree path ("A\B"; empty
// clears the selection).
bool Set(CDialog& dialog, int id, const QString& value, QString& error);
// Focuses edit `id`, selects all and types the text key by key.
bool Type(CDialog& dialog, int id, const QString& text, QString& error);
// Clicks button, box or clicking static `id` as a tap does: a button takes the focus first, then the
// click. 1 and 2 without such buttons are OK and Cancel.
bool Press(CDialog& dialog, int id, QString& error);
// Moves the focus to `id`; the control losing it runs its lose-focus handling.
bool Focus(CDialog& dialog, int id, QString& error);
// Sends a key (a Qt key code) to the focused control; Enter presses the focused push button or
// confirms, Escape cancels, Tab and Backtab move the focus in tab order.
void Key(CDialog& dialog, int qtKey);
// {"name", "title", "width", "height", "controls": [...]}.
QJsonObject Dump(const CDialog& dialog);
bool Shot(const CDialog& dialog, const QString& file, QString& error);

}  // namespace dialogscript

}  // namespace platform
