#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include "album/FolderWalkWatch.h"

class QWidget;

namespace app {

// Add Directory's watch over a walk of a folder tree on the interface thread. A walk that runs past
// `showAfterMs` shows a small modal window with the folders and pictures so far, kept alive while the
// walk goes on; Escape or its button stops the walk, keeping what was found. An end signal (SIGTERM)
// stops it at once, so the program ends without waiting for the walk.
class WalkProgress : public FolderWalkWatch {
public:
    explicit WalkProgress(QWidget* owner, int showAfterMs = 700);
    ~WalkProgress() override;
    WalkProgress(const WalkProgress&) = delete;
    WalkProgress& operator=(const WalkProgress&) = delete;

    void Unreadable(const QString& folder, platform::ErrorCode cause, bool named) override;
    bool Continue(int folders, size_t pictures) override;

    // The window, once shown (for the script's state and the tests).
    QProgressDialog* Window() const { return m_window; }
    static WalkProgress* Current();

private:
    QWidget* m_owner;
    const int m_showAfterMs;
    QElapsedTimer m_clock;
    qint64 m_lastEvents = -1;
    QPointer<QProgressDialog> m_window;
    bool m_stopped = false;
    WalkProgress* m_outer = nullptr;
};

}  // namespace app
