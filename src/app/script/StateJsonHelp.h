#pragma once

#include <QJsonArray>

namespace app {

// The help windows open now, oldest first: [{"page", "anchor", "language", "found"}].
QJsonArray HelpViewersState();

}  // namespace app
