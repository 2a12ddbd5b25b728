#pragma once

#include <string>

class Image;

// Applies one operation named as on orvanel-tool's command line ("rotate-cw", "crop=L,T,R,B",
// "brightness=D", ...) to a loaded picture. False with a one-line reason on a bad name, bad
// arguments or a failed operation.
bool ApplyNamedOperation(Image& image, const std::string& op, std::string& error);
// The same reading without a picture: false with the reason when `op` is no operation the tool knows
// or its arguments are out of range, so a command line can be refused before any work.
bool CheckNamedOperation(const std::string& op, std::string& error);
