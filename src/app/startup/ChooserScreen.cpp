#include "app/startup/ChooserScreen.h"

#include <QDir>
#include <QFileInfo>
#include <QShortcut>

#include "album/AlbumSummary.h"
#include "app/ViewerApp.h"
#include "app/commands/FolderAsAlbum.h"
#include "app/frame/WindowSize.h"
#include "dialogs/HelpLink.h"
#include "platform/Presentation.h"
#include "platform/fs/DevicePaths.h"
#include "platform/qt/FileDrops.h"
#include "platform/qt/AlbumChooser.h"
#include "platform/qt/AlbumScanner.h"
#include "platform/ui/UiServices.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/Strings.h"

namespace app {

namespace {
constexpr int kNewAlbumText = 61011, kBrowseText = 62642, kNoAlbumsText = 62643, kOpenAlbumTitle = 62644;
constexpr int kPictureCount = 62647;  // "%1 – %2 pictures"
constexpr int kOpenFolderText = 62613;  // "Open Folder..."
constexpr int kNoAlbumsDesktopText = 62701;  // "No albums yet: ... Open Folder..., or ... Browse..."

// "Summer trip – 48 pictures", the file's name where the album has no title; empty for a file that
// does not start as an album.
QString DescribeAlbum(const QString& hostPath) {
    AlbumSummary summary;
    if (!ReadAlbumSummary(hostPath.toStdString(), summary)) return QString();
    const QString title = summary.title.isEmpty() ? QFileInfo(hostPath).completeBaseName() : summary.title;
    return res::LoadString(kPictureCount).arg(title).arg(summary.pictureCount);
}
}  // namespace

QStringList AlbumSearchRoots() {
    const std::string& root = platform::fs::CurrentConfig().deviceRoot;
    QStringList roots;
    // A root of "/" is replaced by the home folder, so the whole file system is not searched.
    roots << (root == "/" ? QDir::homePath() : QString::fromStdString(root));
    roots << platform::fs::StorageCardHostPaths();
    return roots;
}

int CountAlbumFiles(const QStringList& roots) {
    platform::AlbumScanner scanner;
    int count = 0;
    // Connected before Start, so that no album found early is missed. The slot writes to a local
    // variable, so the scan has to end before this function returns.
    QObject::connect(&scanner, &platform::AlbumScanner::found, [&count] { ++count; });
    scanner.Start(roots);
    scanner.Finish();
    return count;
}

ChooserScreen::ChooserScreen(CViewerApp& app, QObject* parent) : QObject(parent), m_app(app) {}

ChooserScreen::~ChooserScreen() {
    // The window has no parent to delete it. If it was closed and deleted earlier, the pointer is
    // null and the delete does nothing.
    delete m_chooser.data();
}

void ChooserScreen::Show() {
    if (!m_chooser) {
        platform::AlbumChooser::Texts texts;
        texts.title = res::LoadString(res::ids::kAlbumChooserFilter).section(QLatin1Char('|'), 0, 0);
        texts.allFolders = res::LoadString(res::ids::kAllFolders);
        texts.toolsButton = res::LoadString(103);
        texts.newAlbum = res::LoadString(kNewAlbumText);
        texts.browse = res::LoadString(kBrowseText);
        texts.empty = res::LoadString(kNoAlbumsText);
        if (platform::Presentation::Current().IsDesktop()) {
            texts.title = res::LoadString(kOpenAlbumTitle);
            texts.openFolder = res::LoadString(kOpenFolderText);
            texts.empty = res::LoadString(kNoAlbumsDesktopText);
        }
        const res::Menu& menu = res::ChooserMenu();
        std::vector<platform::ui::PopupItem> tools;
        if (menu.popups.size() > 0) tools = res::ToPopupItems(menu.popups[0]);
        m_chooser = new platform::AlbumChooser(texts, tools);
        m_chooser->setAttribute(Qt::WA_DeleteOnClose, true);
        PlaceChooserWindow(*m_chooser);
        m_chooser->SetDescribe(DescribeAlbum);
        platform::FileDrops::Install(*m_chooser, [this](const QString& host) {
            m_app.OnOpenRequest(platform::fs::CommandLineFromArgument(host));
        });
        connect(m_chooser, &platform::AlbumChooser::albumChosen, this, [this](const QString& hostPath) {
            QString device;
            if (!platform::fs::ToDevicePath(hostPath.toStdString(), device)) return;
            if (m_app.OpenDocument(device)) Close();
        });
        connect(m_chooser, &platform::AlbumChooser::commandChosen, this,
                [this](int command) { m_app.OnCommand(command); });
        connect(m_chooser, &platform::AlbumChooser::newAlbumAsked, this, [this] {
            if (m_app.OnCommand(res::ID_NEW_ALBUM) && m_app.HasAlbum()) Close();
        });
        connect(m_chooser, &platform::AlbumChooser::browseAsked, this, [this] { Browse(); });
        connect(m_chooser, &platform::AlbumChooser::openFolderAsked, this, [this] { OpenFolder(); });
        // Ctrl+O shows the list anew from the list itself too.
        auto* again = new QShortcut(QKeySequence::Open, m_chooser);
        connect(again, &QShortcut::activated, this, [this] { m_chooser->Scan(AlbumSearchRoots()); });
        // Before any album the program's window is this list: its help is the contents.
        auto* help = new QShortcut(QKeySequence::HelpContents, m_chooser);
        connect(help, &QShortcut::activated, this,
                [] { dialogs::LaunchHelp(dialogs::MainWindowHelpAnchor(false)); });
        m_chooser->Scan(AlbumSearchRoots());
    }
    m_chooser->show();
    m_chooser->raise();
    m_chooser->activateWindow();
}

// Any album file, wherever it is.
void ChooserScreen::Browse() {
    platform::ui::FileDialogOptions options;
    options.filter = res::LoadString(res::ids::kAlbumChooserFilter);
    options.defaultExtension = QStringLiteral("alb");
    options.initialName = QStringLiteral("*.alb");
    options.mustExist = true;
    QString path;
    int filterIndex = 1;
    if (platform::ui::Ui().OpenFileDialog(options, path, filterIndex) && m_app.OpenDocument(path)) Close();
}

// As `orvanel FOLDER` does, with no main window needed yet.
void ChooserScreen::OpenFolder() {
    if (OpenFolderAsAlbum(m_app, m_chooser)) Close();
}

void ChooserScreen::Hide() {
    if (m_chooser) m_chooser->hide();
}

int ChooserScreen::AlbumCount() {
    // Without a window the folders are scanned on the spot, so the call can take as long as the
    // search does.
    return m_chooser ? m_chooser->AlbumCount(true) : CountAlbumFiles(AlbumSearchRoots());
}

QWidget* ChooserScreen::Window() const {
    return m_chooser && m_chooser->isVisible() ? m_chooser.data() : nullptr;
}

void ChooserScreen::Close() {
    if (m_chooser) m_chooser->close();
}

}  // namespace app
