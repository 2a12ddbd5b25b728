#pragma once

#include <string>
#include <vector>

namespace tool {

using Args = std::vector<std::string>;

// Each subcommand gets the arguments after its name and returns the process exit status:
// 0 success, 1 a failed load or operation, 2 bad usage or an input that cannot be opened.
int RunInfo(const Args& args);
int RunConvert(const Args& args);
int RunHistogram(const Args& args);
int RunAlbum(const Args& args);

// Prints "orvanel-tool: MESSAGE" on standard error and returns `status`.
int Fail(int status, const std::string& message);

}  // namespace tool
