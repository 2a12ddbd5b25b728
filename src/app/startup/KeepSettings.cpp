#include "app/startup/KeepSettings.h"

#include "app/commands/CommandTexts.h"
#include "platform/LastError.h"
#include "res/Strings.h"
#include "settings/Settings.h"

namespace app {

void KeepSettings(Settings& settings, bool& told) {
    if (settings.SaveSettings() || told) return;
    told = true;
    Inform(res::LoadString(res::ids::kOptionsNotKept).arg(platform::LastErrorText()), platform::ui::Icon::Warning);
}

}  // namespace app
