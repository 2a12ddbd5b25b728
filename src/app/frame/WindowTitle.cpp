#include "app/frame/WindowTitle.h"

#include <QWidget>

#include "album/OvViewDoc.h"
#include "core/Image.h"

namespace app {

QString MainWindowTitle(const COvViewDoc& album, const QString& programName) {
    QStringList parts;
    const int current = album.m_current;
    if (current >= 0 && current < album.GetPictureCount()) {
        const Image& picture = *album.GetPictures()[size_t(current)];
        parts << (picture.HasUnsavedChanges() ? picture.GetName() + QLatin1Char('*') : picture.GetName());
    }
    if (!album.m_title.isEmpty()) parts << album.m_title;
    parts << programName;
    return parts.join(QStringLiteral(" \u2013 "));
}

// Takes the program's name from the window's title, so that title must still be the plain name
// here. It stays unchanged until the first OnUpdate.
WindowTitleView::WindowTitleView(COvViewDoc& album, QWidget& window)
    : m_album(album), m_window(window), m_programName(window.windowTitle()) {
    m_album.AddView(this);
}

WindowTitleView::~WindowTitleView() {
    m_album.RemoveView(this);
}

void WindowTitleView::OnUpdate(CDocumentView*) {
    m_window.setWindowTitle(MainWindowTitle(m_album, m_programName));
}

}  // namespace app
