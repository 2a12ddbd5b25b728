#include "app/ViewerApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>
#include <cstdio>

#include "album/OvViewDoc.h"
#include "app/commands/AboutBox.h"
#include "app/commands/CommandDialogs.h"
#include "app/commands/CommandTable.h"
#include "app/commands/EditedPictureQuestion.h"
#include "app/commands/PictureSaving.h"
#include "app/commands/WalkProgress.h"
#include "album/ThumbnailPool.h"
#include "app/frame/MainFrame.h"
#include "app/frame/WindowSize.h"
#include "app/startup/CommandLine.h"
#include "app/startup/EditRecovery.h"
#include "app/startup/HandOver.h"
#include "app/startup/KeepSettings.h"
#include "app/startup/SaveLeftovers.h"
#include "app/startup/StartPath.h"
#include "app/startup/WelcomeFlow.h"
#include "core/CodecSettings.h"
#include "core/colour/ColourTransform.h"
#include "core/Image.h"
#include "platform/Logging.h"
#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "platform/qt/DisplayProfile.h"
#include "platform/qt/HelpViewer.h"
#include "platform/qt/SingleInstance.h"
#include "platform/qt/dialog/Dialog.h"
#include "platform/registry/Registry.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "settings/FileTypes.h"

namespace app {

namespace reg = platform::registry;

namespace {
constexpr int kHandOverTimeoutMs = 60000;
}

CViewerApp::CViewerApp(QString commandLine, QObject* parent)
    : QObject(parent),
      m_commandLine(std::move(commandLine)),
      m_idle([this](long count) { return RunIdle(count); }) {}

CViewerApp::~CViewerApp() {
    // The views detach from the album as they go; the frame goes first.
    m_frame.reset();
    m_album.reset();
}

bool CViewerApp::CheckRunningInstance(const QString& channelKey) {
    m_handOverStatus = 0;
    m_instance = std::make_unique<platform::SingleInstance>(channelKey);
    const bool hasArgument = !ReadCommandLine(m_commandLine).path.isEmpty();
    // The running start may end between our failed Listen() and our Send(): then this one becomes it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (m_instance->Listen([this](const QByteArray& message) { return OnHandOver(message); })) {
            m_instance->SetReady([this] { return ReadyForHandOver(); });
            return true;
        }
        // Without an argument there is nothing to hand over and the running start is left alone; a
        // bare "" counts as none, as start-up reads it.
        if (!hasArgument) return true;
        if (!SendHandOver()) return false;
    }
    qCWarning(lcApp, "the hand-over channel could not be opened; this start runs on its own");
    return true;
}

bool CViewerApp::SendHandOver() {
    const int bytes = HandOverPathBytes(m_commandLine);
    if (bytes > kMaxHandOverPathBytes) {
        std::fprintf(stderr, "orvanel: %s\n",
                     res::LoadString(kPathTooLongToHandOver)
                         .arg(bytes)
                         .arg(kMaxHandOverPathBytes)
                         .arg(ReadCommandLine(m_commandLine).path.left(80) + QStringLiteral("..."))
                         .toUtf8()
                         .constData());
        m_handOverStatus = 1;
        return false;
    }
    // Older running starts read the command line from the store; newer ones take it from the message.
    reg::Key key;
    if (key.Create(reg::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath))
        key.SetString(Settings::kOpenAlbumParam, m_commandLine);
    key.Close();
    QByteArray reply;
    bool delivered = false;
    // The answer comes once the album is built, which may wait for the user's save question there; a
    // message that arrived is handled even when its answer is late.
    return !m_instance->Send(MakeHandOver(m_commandLine), &reply, kHandOverTimeoutMs, &delivered) &&
           !delivered;
}

QByteArray CViewerApp::OnHandOver(const QByteArray& message) {
    QString text;
    switch (ReadHandOver(message, text)) {
        case HandOverKind::NotOne:
            return QByteArrayLiteral("unknown");
        case HandOverKind::FromStore:
            if (!ReadStoredCommandLine(text)) return QByteArrayLiteral("done");
            break;
        case HandOverKind::WithText:
            break;
    }
    m_handOvers.append(text);
    OnOpenRequest(text);
    // The sender cannot raise another process's window here; the running one comes forward itself.
    if (m_frame && m_frame->isVisible()) {
        m_frame->raise();
        m_frame->activateWindow();
    }
    return QByteArrayLiteral("done");
}

bool CViewerApp::ReadyForHandOver() const {
    // A hand-over may ask its own questions; it waits until start-up and any open question are over.
    return m_startupDone && !platform::OpenDialog() && !QApplication::activeModalWidget() &&
           !QApplication::activePopupWidget();
}

bool CViewerApp::StartUp() {
    m_startupDone = false;
    m_idleWork = true;
    const bool firstRun = m_settings.IsFirstRun();
    if (firstRun) m_settings.SetDefaults();
    m_settings.LoadSettings();
    filetypes::ReplaceBuildTreeEntry();
    g_jpegQuality = m_settings.jpegQuality;
    g_lzwCompression = m_settings.lzwCompression;
    colour::SetEnabled(m_settings.colourManagement != 0);
    colour::SetDisplayProfile(platform::ScreenColourProfile());

    bool taken = false;
    const StartArgument argument = ReadCommandLine(m_commandLine);
    SweepSaveLeftovers(argument.path);
    // Pictures edited when the program was last ended from outside come first: restored, they bring
    // their album back instead of the argument's.
    taken = OfferRecovery(*this);
    // The named picture decodes while the window is built; the album takes it at the first paint.
    if (!taken && !argument.path.isEmpty() && !argument.album &&
        ClassifyStartPath(argument.path) == StartPathKind::Picture)
        m_prefetch.Start(argument.path, MaxPictureWidth(), MaxPictureHeight(),
                         platform::Presentation::Current().Rules().viewScaleDecode ? ExpectedMainWindowPixels()
                                                                                     : QSize());
    if (!taken && !argument.path.isEmpty()) {
        if (argument.album) {
            taken = OpenDocument(argument.path);
        } else {
            taken = OpenPicturePath(argument.path, true);
        }
    }
    if (firstRun) {
        // The question belongs to the program's window: before any album that is the chooser, so it
        // shows first (the welcome dialog still comes over it afterwards).
        if (!taken && HasAlbumChooserWindow()) ShowAlbumChooser();
        m_settings.AskToAssociatePictures();
    }
    if (!taken) {
        if (m_settings.showWelcome)
            RunWelcomeFlow(*this);
        else
            ShowAlbumChooser();
    }
    m_startupDone = true;
    if (m_instance) m_instance->HandlePending();
    return true;
}

void CViewerApp::ShutDown() {
    platform::HelpViewer::CloseAll();
    KeepSettings(m_settings, m_settingsFailureTold);
}

bool CViewerApp::OpenPicturePath(const QString& path, bool routed) {
    const StartPathKind kind = ClassifyStartPath(path);
    if (kind == StartPathKind::Missing || kind == StartPathKind::Denied) {
        ShowStartPathMissing(path, kind);
        return false;
    }
    const bool made = routed ? OnCommand(res::ID_NEW_ALBUM) : NewDocument();
    // The user kept the modified album: its pictures are not mixed with the folder's.
    if (!made || !m_hasAlbum) return true;
    COvViewDoc& album = *m_album;
    album.SetCurrent(FillAlbumFromStartPath(album, path, kind), true);
    album.UpdateAllViews();
    return true;
}

bool CViewerApp::ReadStoredCommandLine(QString& text) const {
    reg::Key key;
    return key.Create(reg::Root::HKEY_LOCAL_MACHINE, Settings::kKeyPath) &&
           key.QueryString(Settings::kOpenAlbumParam, text, 2 * (kMaxHandOverPathBytes + 3));
}

void CViewerApp::OnOpenRequest() {
    QString text;
    if (ReadStoredCommandLine(text)) OnOpenRequest(text);
}

void CViewerApp::OnOpenRequest(const QString& text) {
    if (!m_startupDone) return;
    const bool chooserUp = !(m_hasAlbum && m_frame);
    if (!chooserUp) {
        // A strip glide must not end on the album that replaces this one.
        m_frame->SettleStrip();
        m_frame->HideToolbars();
    }
    const StartArgument argument = ReadCommandLine(text);
    if (argument.path.isEmpty()) return;  // nothing to open; the value may come from anywhere
    if (argument.album)
        OpenDocument(argument.path);
    else
        OpenPicturePath(argument.path, false);
    // The chooser goes only once a window took its place: an album that fails to open must not leave
    // the program without any window, which would end it.
    if (chooserUp && m_hasAlbum && m_closeChooser) m_closeChooser();
}

bool CViewerApp::OnCommand(int command) {
    switch (command) {
        case res::ID_NEW_ALBUM:
            return NewDocument();
        case res::ID_OPEN_ALBUM:
            ShowAlbumChooser();
            return true;
        case res::ID_ABOUT:
            ShowAboutBox(m_frame && m_frame->isVisible() ? m_frame.get() : nullptr);
            return true;
        case res::ID_OPTIONS:  // the main window takes it first; this is the album chooser's
            RunOptions(*this);
            return true;
        case res::ID_QUIT:
        case res::ID_EXIT:
            if (m_frame && m_frame->isVisible())
                QMetaObject::invokeMethod(m_frame.get(), &QWidget::close, Qt::QueuedConnection);
            else
                emit quitRequested();
            return true;
        default:
            return false;
    }
}

void CViewerApp::ShowAlbumChooser() {
    if (m_showChooser) {
        m_showChooser();
        return;
    }
    QString path;
    if (platform::ui::Ui().ChooseAlbum(path)) OpenDocument(path);
}

void CViewerApp::HideAlbumChooser() {
    if (m_hideChooser) m_hideChooser();
}

void CViewerApp::CloseAlbumChooser() {
    if (m_closeChooser) m_closeChooser();
}

QString CViewerApp::DocumentString(int field) const {
    return res::LoadDocumentString(static_cast<res::DocumentString>(field));
}

bool CViewerApp::EnsureFrame() {
    if (m_frame) return false;
    m_album = std::make_unique<COvViewDoc>();
    m_album->SetPictureLimits(this);
    if (!m_thumbnails) {
        const bool shared = platform::Presentation::Current().Rules().sharedThumbnails;
        m_thumbnails = std::make_unique<ThumbnailPool>(
            ThumbnailSource(ThumbnailCache(ThumbnailCache::DefaultFolder(), ThumbnailCache::kDefaultCap),
                            SharedThumbnailCache(shared ? SharedThumbnailCache::DefaultBase() : std::string())),
            [this] { m_idle.Wake(); });
    }
    m_album->SetThumbnailPool(m_thumbnails.get());
    m_album->SetPicturePrefetch(&m_prefetch);
    m_frame = std::make_unique<CMainFrame>(*this, *m_album);
    if (!m_editQuestion)
        m_editQuestion = std::make_unique<EditedPictureQuestion>(
            [this] { return CommandContext{*this, *m_frame, *m_album}; });
    m_album->SetEditedPictureGuard(m_editQuestion.get());
    m_album->SetFrame(m_frame.get());
    connect(m_frame.get(), &CMainFrame::activity, this, [this] { m_idle.Wake(); });
    connect(m_frame.get(), &CMainFrame::closed, this, &CViewerApp::quitRequested, Qt::QueuedConnection);
    // Shown before the album fills it, so that the first fitted zoom sees the real view size.
    m_frame->show();
    return true;
}

bool CViewerApp::MayCloseAlbum() {
    if (!m_hasAlbum || !m_frame) return true;
    CommandContext context{*this, *m_frame, *m_album};
    return AskAboutEditedPictures(context) && m_album->SaveModified();
}

bool CViewerApp::NewDocument() {
    if (!MayCloseAlbum()) return false;
    const bool made = EnsureFrame();
    if (!m_album->OnNewDocument()) return false;
    m_hasAlbum = true;
    if (made || !m_frame->isVisible()) m_frame->show();
    m_idle.Wake();
    return true;
}

bool CViewerApp::OpenDocument(const QString& path) {
    if (!MayCloseAlbum()) return false;
    const bool made = EnsureFrame();
    if (!m_album->OnOpenDocument(path)) {
        // A window made only for this album goes again; an open album stays as it was.
        if (made) {
            m_frame.reset();
            m_album.reset();
        }
        return false;
    }
    m_hasAlbum = true;
    if (made || !m_frame->isVisible()) m_frame->show();
    m_idle.Wake();
    return true;
}

bool CViewerApp::RunIdle(long count) {
    if (!m_frame || !m_hasAlbum) return false;
    return m_frame->RunIdleWork(count);
}

bool CViewerApp::IsIdle() const {
    // A folder walk keeps the windows alive while it runs: it is work under way all the same.
    return m_idle.IsSleeping() && !(m_frame && m_frame->HasPendingWork()) &&
           !(m_thumbnails && m_thumbnails->Busy()) && !WalkProgress::Current();
}

}  // namespace app
