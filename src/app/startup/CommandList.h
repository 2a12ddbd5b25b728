#pragma once

#include <QString>

namespace app {

// The command numbers a script's `command N` lines can send, one a line in order, each with its name
// and the menu items that send it ("32843  ID_NEXT_PICTURE  View > Next Picture"; "-" for one that only
// keys and buttons send): the text of --help-commands.
QString CommandListText();

}  // namespace app
