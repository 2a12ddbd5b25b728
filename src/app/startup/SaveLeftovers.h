#pragma once

#include <QString>

namespace app {

// Removes what saves killed midway left behind (named temporary files whose writer is gone) in the
// settings store's folder and in the folder of the start argument, a device path or empty.
void SweepSaveLeftovers(const QString& argumentPath);

}  // namespace app
