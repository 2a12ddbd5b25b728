/*
 * Answers a command that has no function yet with one fixed information message.
 */
#include "app/commands/CommandsToCome.h"

#include "app/commands/CommandTexts.h"
#include "platform/ui/UiServices.h"
#include "res/Strings.h"

namespace app {

void SayNotAvailableYet() {
    Inform(res::ids::kNotAvailableYet, platform::ui::Icon::Information);
}

}  // namespace app
