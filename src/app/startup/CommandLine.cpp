/*
 * Takes the path out of a quoted command line and marks albums by their ending.
 */
#include "app/startup/CommandLine.h"

namespace app {

StartArgument ReadCommandLine(const QString& commandLine) {
    StartArgument argument;
    // Two characters are just the quotes, so nothing is left to open.
    if (commandLine.size() <= 2) return argument;
    argument.path = commandLine.mid(1, commandLine.size() - 2);
    argument.album = argument.path.right(3).toLower() == QLatin1String("alb");
    return argument;
}

}  // namespace app
