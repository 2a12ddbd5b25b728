#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

#include "app/script/ScriptCommand.h"

class QWidget;

namespace app {

class CViewerApp;

// `select I [J ...]`, `select none`, `scroll up|down|pageup|pagedown|top|bottom|track N`,
// `press X Y`, `move X Y`, `release X Y`, `wheel X Y NOTCHES [ctrl|shift]`. False when `words` is
// none of these; `ok` false when it is one but cannot be read.
bool ParseViewLine(const QStringList& words, ScriptCommand& c, bool& ok);

// Runs a parsed select or scroll line; false with the reason when it cannot be done.
bool RunViewLine(const ScriptCommand& c, CViewerApp& app, QString& error);

// One step of a stylus action at `p` in the shown view's coordinates (a QEvent mouse type). The press
// goes to the deepest child window under the point (a list's rows, its headings, a scroll bar); the
// moves and the release follow the window that took the press, as the window system's grab does.
void SendStylus(QWidget* view, int type, QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                Qt::MouseButton pressed = Qt::LeftButton);

// A `wheel X Y NOTCHES [ctrl|shift]` line: one wheel event to the deepest child window under the point.
void SendWheel(QWidget* view, const ScriptCommand& c);

}  // namespace app
