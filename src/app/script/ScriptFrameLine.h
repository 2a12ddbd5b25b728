#pragma once

#include <QString>
#include <QStringList>

#include "app/script/ScriptCommand.h"

class QAction;

namespace app {

class CViewerApp;

// `resize W H`, `menu TEXT>TEXT[>TEXT]` and `drop PATH...`. False when `words` is neither; `ok` false when it is one
// but cannot be read. `line` is the whole line (a menu text may hold spaces).
bool ParseFrameLine(const QStringList& words, const QString& line, ScriptCommand& c, bool& ok);

// Resizes the main window's client; false with the reason when there is no main window.
bool RunResizeLine(const ScriptCommand& c, CViewerApp& app, QString& error);

// Drops the files and folders on the main window, as a file manager's drag does.
bool RunDropLine(const ScriptCommand& c, CViewerApp& app, QString& error);

// The menu item a `menu` line names, ready to be triggered; null with the reason.
QAction* MenuLineItem(const ScriptCommand& c, CViewerApp& app, QString& error);

}  // namespace app
