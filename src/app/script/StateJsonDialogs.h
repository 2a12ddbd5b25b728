#pragma once

#include <QJsonObject>

namespace app {

// The `dialogs` (every modal run since start: name and result) and `openDialog` keys of `state`.
void AddDialogState(QJsonObject& state);

}  // namespace app
