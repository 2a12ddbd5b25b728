#pragma once

#include "app/frame/FrameView.h"

class COvViewDoc;
class QWidget;
class ViewHost;

namespace app {

// Makes the view of a view mode, hidden, as a child of `parent`. An empty FrameView when this build has
// no such view yet (edit mode): its mode then stays where it is.
FrameView CreateFrameView(int mode, COvViewDoc& album, ViewHost& host, QWidget* parent);

}  // namespace app
