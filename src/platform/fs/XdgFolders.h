#pragma once

#include <string>
#include <vector>

// The user's base folders as freedesktop.org names them. A variable counts only when it holds an
// absolute path; otherwise the usual folder below home is used. Empty when there is no home either.
namespace platform::fs::xdg {

std::string ConfigHome();  // $XDG_CONFIG_HOME, else ~/.config
std::string DataHome();    // $XDG_DATA_HOME, else ~/.local/share
std::string CacheHome();   // $XDG_CACHE_HOME, else ~/.cache
std::string StateHome();   // $XDG_STATE_HOME, else ~/.local/state
std::string RuntimeDir();  // $XDG_RUNTIME_DIR; it has no default, so empty when unset or relative
// Where XDG_RUNTIME_DIR is unset (a root shell, a cron job, CI), points it at a folder only this user
// can enter, $XDG_CACHE_HOME/orvanel-run (0700, made when missing), so the toolkit and the hand-over
// find one without a word. Leaves it unset when no such folder can be had. Before any Qt application.
void ProvideRuntimeDir();
// The system's data folders in order: the absolute entries of $XDG_DATA_DIRS, else /usr/local/share
// and /usr/share.
std::vector<std::string> DataDirs();

}  // namespace platform::fs::xdg
