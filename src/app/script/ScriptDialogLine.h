#pragma once

#include <QString>

#include "app/script/ScriptCommand.h"

namespace app {

// `dialog set ID VALUE`, `dialog type ID TEXT`, `dialog press ID`, `dialog focus ID`,
// `dialog dump FILE.json`, `dialog shot FILE.png`: false when the line is none of these.
bool ParseDialogLine(const QString& line, ScriptCommand& c);

// Runs a parsed `dialog` line on the dialog open now; false with the reason when there is none or
// the line cannot be done.
bool RunDialogLine(const ScriptCommand& c, QString& error);

}  // namespace app
