#pragma once

#include <QString>
#include <functional>

namespace app {

// Opens the help at an anchor ("User_interface"). Until the help viewer is part of the program the
// request is logged; tests and the viewer install their own launcher.
void LaunchHelp(const QString& anchor);
void SetHelpLauncher(std::function<void(const QString& anchor)> launcher);

}  // namespace app
