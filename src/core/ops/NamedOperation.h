#pragma once

#include <string>

class Image;

// Applies one operation named as on orvanel-tool's command line ("rotate-cw", "crop=L,T,R,B",
// "brightness=D", ...) to a loaded picture. False with a one-line reason on a bad name, bad
// arguments or a failed operation.
bool ApplyNamedOperation(Image& image, const std::string& op, std::string& error);
