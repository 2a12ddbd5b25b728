#pragma once

#include <QByteArray>

namespace platform {

// The colour profile the desktop set for the screen (the X11 root window's _ICC_PROFILE, as colour
// managers publish it); empty where there is none, or off X11.
QByteArray ScreenColourProfile();

}  // namespace platform
