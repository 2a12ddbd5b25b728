#pragma once

#include "app/frame/FrameView.h"

class COvViewDoc;
class QWidget;

namespace app {

// Makes the view of a view mode, hidden, as a child of `parent`. An empty FrameView when this build has
// no such view yet: its mode then stays unreachable.
FrameView CreateFrameView(int mode, COvViewDoc& album, FrameHost& host, QWidget* parent);

}  // namespace app
