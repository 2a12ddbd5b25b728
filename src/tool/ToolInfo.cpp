#include "tool/ToolCommands.h"

int tool::RunInfo(const Args&) { return Fail(2, "this command is not available yet"); }
