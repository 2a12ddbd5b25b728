#include "tool/ToolCommands.h"

int tool::RunConvert(const Args&) { return Fail(2, "this command is not available yet"); }
