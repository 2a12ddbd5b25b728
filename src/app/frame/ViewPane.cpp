#include "app/frame/ViewPane.h"

#include "app/frame/ViewModes.h"
#include "platform/qt/ViewWidget.h"

#include <QResizeEvent>

namespace app {

ViewPane::ViewPane(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(70, 70, 100));
    setPalette(p);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The hidden views take the size too, so that a view is already as large as it will be shown when a
// mode switch brings it up (the grid seeks the current row in that size) and `state` reads real sizes.
void ViewPane::Relayout() {
    for (auto* view : findChildren<platform::ViewWidget*>(QString(), Qt::FindDirectChildrenOnly))
        view->setGeometry(rect());
}

void ViewPane::resizeEvent(QResizeEvent* event) {
    Relayout();
    if (event->size() != event->oldSize()) emit resized();
}

}  // namespace app
