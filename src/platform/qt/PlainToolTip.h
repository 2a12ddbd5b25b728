#pragma once

#include <QString>

namespace platform {

// A tooltip that shows `text` as written. Qt takes a tooltip that looks like markup for rich text
// (a file named "<b>.jpg" turns bold, "<img src=...>" reads a local file); this one is markup that
// shows exactly the text, on one line as a plain tooltip would.
QString PlainToolTip(const QString& text);

}  // namespace platform
