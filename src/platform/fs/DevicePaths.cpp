#include "platform/fs/DevicePaths.h"

namespace platform::fs {

namespace {
DeviceConfig& Current() {
    static DeviceConfig config;
    return config;
}
}  // namespace

DeviceConfig ConfigFromEnvironment() { return DeviceConfig(); }
void Configure(const DeviceConfig& config) { Current() = config; }
const DeviceConfig& CurrentConfig() { return Current(); }

}  // namespace platform::fs
