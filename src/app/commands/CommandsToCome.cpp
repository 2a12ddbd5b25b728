#include "app/commands/CommandsToCome.h"

#include "app/commands/CommandTable.h"
#include "app/commands/CommandTexts.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace app {

namespace {

void NotYet(CommandContext&, int) {
    SayNotAvailableYet();
}

// The commands whose dialogs are not part of this build yet. When a dialog arrives, its line here
// names the handler that runs it instead.
const CommandEntry kCommandsToCome[] = {
    {res::ID_ADJUST_BRIGHTNESS, NotYet},
    {res::ID_ADJUST_CONTRAST, NotYet},
    {res::ID_RESIZE, NotYet},
    {res::ID_HISTOGRAM, NotYet},
};

}  // namespace

void SayNotAvailableYet() {
    Inform(res::ids::kNotAvailableYet, platform::ui::Icon::Information);
}

void ShowAboutBox() {
    SayNotAvailableYet();
}

void RegisterCommandsToCome(CommandTable& table) {
    table.Register(kCommandsToCome);
}

}  // namespace app
