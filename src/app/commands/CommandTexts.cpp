/*
 * Shows the commands' one-button messages; the overload taking a number loads its text and calls
 * the other.
 */
#include "app/commands/CommandTexts.h"

#include "res/Strings.h"

namespace app {

void Inform(int textId, platform::ui::Icon icon) {
    Inform(res::LoadString(textId), icon);
}

void Inform(const QString& text, platform::ui::Icon icon) {
    platform::ui::Ui().MessageBox(text, QString(), platform::ui::Buttons::Ok, icon);
}

}  // namespace app
