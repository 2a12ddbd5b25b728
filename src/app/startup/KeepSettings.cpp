#include "app/startup/KeepSettings.h"

#include "app/commands/CommandTexts.h"
#include "platform/LastError.h"
#include "res/Strings.h"
#include "settings/Settings.h"

namespace app {

void KeepSettings(Settings& settings, bool& told) {
    // Defaults that a store which cannot be written never took are not the user's to hear about.
    if (settings.SaveSettings() || told || !settings.ChangedSinceLoad()) return;
    told = true;
    Inform(res::LoadString(res::ids::kOptionsNotKept).arg(platform::LastErrorText()), platform::ui::Icon::Warning);
}

}  // namespace app
