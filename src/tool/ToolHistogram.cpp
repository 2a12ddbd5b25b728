#include "tool/ToolCommands.h"

int tool::RunHistogram(const Args&) { return Fail(2, "this command is not available yet"); }
