/*
 * Turns the list of open help viewers into a JSON array, one object for each.
 */
#include "app/script/StateJsonHelp.h"

#include <QJsonObject>

#include "platform/qt/HelpViewer.h"

namespace app {

QJsonArray HelpViewersState() {
    QJsonArray viewers;
    for (const platform::HelpViewer* v : platform::HelpViewer::OpenViewers()) {
        QJsonObject o;
        o[QStringLiteral("page")] = v->Request().pageName;
        o[QStringLiteral("anchor")] = v->Request().anchor;
        o[QStringLiteral("language")] = v->Request().language;
        // Tells whether the viewer found the requested anchor; the three values above merely
        // repeat the request.
        o[QStringLiteral("found")] = v->AnchorFound();
        viewers.append(o);
    }
    return viewers;
}

}  // namespace app
