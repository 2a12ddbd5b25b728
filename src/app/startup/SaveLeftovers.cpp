#include "app/startup/SaveLeftovers.h"

#include <string>
#include <thread>

#include "platform/fs/DevicePaths.h"
#include "platform/fs/HostFiles.h"
#include "platform/registry/Registry.h"

namespace app {

void SweepSaveLeftovers(const QString& argumentPath) {
    namespace host = platform::fs::host;
    // The settings' folder holds a few files; a folder of pictures may hold many and is listed beside
    // start-up rather than in its way (the sweep touches nothing the program holds).
    const std::string store = platform::registry::StorePath();
    if (!store.empty()) host::SweepStaleTemps(host::FolderPart(store));
    std::string argument;
    if (argumentPath.isEmpty() || !platform::fs::ToHostPath(argumentPath, argument)) return;
    std::thread([folder = host::FolderPart(argument)] { host::SweepStaleTemps(folder); }).detach();
}

}  // namespace app
