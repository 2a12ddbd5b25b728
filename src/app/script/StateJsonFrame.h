#pragma once

#include <QJsonObject>

namespace app {

class CMainFrame;

// `presentation`, `window`, `menuBar`, `status` and `statusMessages`: the main window as it is shown.
void AddFrameState(QJsonObject& state, const CMainFrame* frame);

}  // namespace app
