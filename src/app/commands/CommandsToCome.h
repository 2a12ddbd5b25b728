#pragma once

namespace app {

// What comes with a later version of the program says so in a message box. The about box stands here
// until it is built; the dialogs of the picture commands are in the table of CommandsToCome.cpp.
void SayNotAvailableYet();
void ShowAboutBox();

}  // namespace app
