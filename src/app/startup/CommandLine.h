#pragma once

#include <QString>

namespace app {

// The command line as start-up and the hand-over read it: the first and last characters (the quotes)
// dropped; an album when what remains ends in "alb" in any letter case.
struct StartArgument {
    QString path;  // empty: no argument
    bool album = false;
};

StartArgument ReadCommandLine(const QString& commandLine);

}  // namespace app
