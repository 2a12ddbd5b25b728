/*
 * Message boxes for failed pixel operations, shown through the shared UI service.
 */
#include "core/ops/OpsSupport.h"

#include "platform/LastError.h"
#include "platform/ui/UiServices.h"

namespace ops_detail {

using platform::ui::Buttons;
using platform::ui::Icon;

void ShowLastErrorMessage() {
    // The error text is fetched at the time of the call, so call this directly after the step that
    // failed.
    platform::ui::Ui().MessageBox(platform::LastErrorText(), QStringLiteral("Error"), Buttons::Ok,
                                  Icon::Information);
}

void ShowNotEnoughMemoryMessage() {
    // An empty caption shows the program's name.
    platform::ui::Ui().MessageBox(QStringLiteral("Not Enough Memory For This Operation"), QString(),
                                  Buttons::Ok, Icon::None);
}

}  // namespace ops_detail
