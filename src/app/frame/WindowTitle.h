#pragma once

#include <QString>

#include "album/DocumentBase.h"

class COvViewDoc;
class QWidget;

namespace app {

// "NAME – Orvanel": the current picture's name ("NAME*" with unsaved changes), then the album's title when it has one, then the
// program's name; only the program's name while the album is empty.
QString MainWindowTitle(const COvViewDoc& album, const QString& programName);

// Keeps the main window's title in step with the album, as one of its views.
class WindowTitleView : public CDocumentView {
public:
    WindowTitleView(COvViewDoc& album, QWidget& window);
    ~WindowTitleView() override;
    void OnUpdate(CDocumentView* sender) override;

private:
    COvViewDoc& m_album;
    QWidget& m_window;
    QString m_programName;
};

}  // namespace app
