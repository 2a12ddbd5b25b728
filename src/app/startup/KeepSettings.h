#pragma once

class Settings;

namespace app {

// Writes the options the user changed. The first time that one of them cannot be kept (a read-only or
// full disk, a pipe in the settings file's place) the user is told, with the cause, and `told` is set;
// later failures are only logged.
void KeepSettings(Settings& settings, bool& told);

}  // namespace app
