#pragma once

#include <QJsonObject>

namespace app {

class CViewerApp;

// What a script's `state` line writes: the album, its pictures and the main window's view state.
QJsonObject ProgramState(const CViewerApp& app);
// The keys of the commands: `album`, `messages`, `fileDialogs` (StateJsonCommands.cpp).
void AddCommandState(QJsonObject& state, const CViewerApp& app);

}  // namespace app
