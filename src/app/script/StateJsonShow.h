#pragma once

#include <QJsonObject>

namespace app {

class CMainFrame;

// The `crop` (the edit view's rubber band) and `slideShow` (the running or last show) keys of `state`.
void AddCropAndSlideShowState(QJsonObject& state, const CMainFrame* frame);

}  // namespace app
