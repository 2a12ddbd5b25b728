#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace platform {
class AlbumChooser;
}

namespace app {

class CViewerApp;

// The album chooser as a window of its own: the first screen of a start without argument and what
// Ctrl+O shows. Picking an album opens it; its Tools menu sends About, Options and Exit.
class ChooserScreen : public QObject {
    Q_OBJECT
public:
    explicit ChooserScreen(CViewerApp& app, QObject* parent = nullptr);
    ~ChooserScreen() override;

    void Show();
    void Hide();
    void Close();
    // The chooser's window while it shows, else null.
    QWidget* Window() const;
    // The albums the chooser lists (the whole scan, run to its end).
    int AlbumCount();

private:
    void Browse();
    void OpenFolder();

    CViewerApp& m_app;
    QPointer<platform::AlbumChooser> m_chooser;
};

// Host folders the chooser looks through: the home folder (or the device root when one is given) and
// the storage cards.
QStringList AlbumSearchRoots();
// The album files ("*.alb") below those folders.
int CountAlbumFiles(const QStringList& roots);

}  // namespace app
