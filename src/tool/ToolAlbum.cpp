#include "tool/ToolCommands.h"

int tool::RunAlbum(const Args&) { return Fail(2, "this command is not available yet"); }
