/*
 * Copies the list of finished dialog runs, and the class name of the dialog open now, into the
 * state object.
 */
#include "app/script/StateJsonDialogs.h"

#include <QJsonArray>

#include "platform/qt/dialog/Dialog.h"

namespace app {

void AddDialogState(QJsonObject& state) {
    QJsonArray runs;
    for (const platform::DialogRun& run : platform::DialogRuns()) {
        QJsonObject o;
        o[QStringLiteral("name")] = run.name;
        // 1 becomes "ok" and 2 "cancel"; any other result stays a number, so 7 is written as 7.
        o[QStringLiteral("result")] = run.result == 1   ? QJsonValue(QStringLiteral("ok"))
                                      : run.result == 2 ? QJsonValue(QStringLiteral("cancel"))
                                                        : QJsonValue(run.result);
        runs.append(o);
    }
    state[QStringLiteral("dialogs")] = runs;
    const platform::CDialog* open = platform::OpenDialog();
    // Null when no dialog is open.
    state[QStringLiteral("openDialog")] =
        open ? QJsonValue(QString::fromUtf8(open->ClassName())) : QJsonValue();
}

}  // namespace app
