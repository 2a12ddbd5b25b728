#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "album/AlbumFrame.h"
#include "album/PicturePrefetch.h"
#include "app/CommandTarget.h"
#include "platform/qt/IdleDriver.h"
#include "settings/Settings.h"

class COvViewDoc;
class ThumbnailPool;

namespace platform {
class SingleInstance;
}

namespace app {

class CMainFrame;
class EditedPictureQuestion;

// The application object: the settings, the album document template (one album in one main window,
// both made on first use), start-up, the hand-over between two starts, the idle step, shut-down.
class CViewerApp : public QObject, public CommandTarget, public PictureLimits {
    Q_OBJECT
public:
    // `commandLine` is the device's form: one path in double quotes, or empty.
    explicit CViewerApp(QString commandLine, QObject* parent = nullptr);
    ~CViewerApp() override;

    // False when another start of the program runs and took this one's argument, or could not be
    // given it: this process ends, with HandOverStatus() as its exit status. `channelKey` names the
    // channel (empty: the executable's path).
    bool CheckRunningInstance(const QString& channelKey = QString());
    int HandOverStatus() const { return m_handOverStatus; }
    bool StartUp();
    void ShutDown();
    // False when the path does not exist (the user was told).
    bool OpenPicturePath(const QString& path, bool routed);
    // The hand-over receiver: the command line a second start handed over, or the one it stored.
    void OnOpenRequest(const QString& commandLine);
    void OnOpenRequest();
    // The command lines handed over since start, in the order they were handled.
    const QStringList& HandOvers() const { return m_handOvers; }

    bool OnCommand(int command) override;

    // The document template.
    QString DocumentString(int field) const;
    bool NewDocument();
    bool OpenDocument(const QString& path);
    bool HasAlbum() const { return m_hasAlbum; }
    // Before the album is closed or replaced: the question about its edited pictures, then its own
    // "Save changes to NAME.alb?". False when the user stays (or a save failed).
    bool MayCloseAlbum();
    COvViewDoc* Album() const { return m_hasAlbum ? m_album.get() : nullptr; }
    CMainFrame* MainFrame() const { return m_frame.get(); }

    // How the album chooser is shown: a window of its own on screen, the ui services' chooser in
    // scripts. Without a hook, ChooseAlbum of the ui services is asked.
    void SetAlbumChooser(std::function<void()> show, std::function<void()> close) {
        m_showChooser = std::move(show);
        m_closeChooser = std::move(close);
    }
    void ShowAlbumChooser();
    // The chooser's window is hidden while the welcome dialog shows (no-op without a window).
    void SetAlbumChooserHide(std::function<void()> hide) { m_hideChooser = std::move(hide); }
    void HideAlbumChooser();
    void CloseAlbumChooser();
    bool HasAlbumChooserWindow() const { return bool(m_showChooser); }

    // The idle step and whether anything is left for it or for the views' timers.
    platform::IdleDriver& Idle() { return m_idle; }
    bool IsIdle() const;
    void WakeIdle() { m_idle.Wake(); }

    // PictureLimits
    int MaxPictureWidth() const override { return m_settings.MaxPictureWidth(); }
    int MaxPictureHeight() const override { return m_settings.MaxPictureHeight(); }

    const QString& CommandLine() const { return m_commandLine; }

    Settings m_settings;
    bool m_settingsFailureTold = false;  // the user has heard that changed options could not be kept
    bool m_idleWork = false;
    bool m_startupDone = false;

signals:
    // The program should end (Exit, Quit, or the main window closed).
    void quitRequested();

private:
    bool EnsureFrame();
    bool SendHandOver();
    QByteArray OnHandOver(const QByteArray& message);
    bool ReadyForHandOver() const;
    bool ReadStoredCommandLine(QString& text) const;
    bool RunIdle(long count);

    QString m_commandLine;
    std::unique_ptr<platform::SingleInstance> m_instance;
    int m_handOverStatus = 0;
    QStringList m_handOvers;
    // Declared before the album, so they outlive it.
    std::unique_ptr<ThumbnailPool> m_thumbnails;
    PicturePrefetch m_prefetch;
    std::unique_ptr<EditedPictureQuestion> m_editQuestion;
    std::unique_ptr<COvViewDoc> m_album;
    std::unique_ptr<CMainFrame> m_frame;
    bool m_hasAlbum = false;
    platform::IdleDriver m_idle;
    std::function<void()> m_showChooser, m_closeChooser, m_hideChooser;
};

}  // namespace app
