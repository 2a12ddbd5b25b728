#include "platform/qt/HelpViewer.h"

#include <unistd.h>

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/fs/HostFiles.h"

namespace platform {

namespace {

// A page of the bundled help is some tens of kilobytes; anything far larger is not ours.
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

std::vector<QPointer<HelpViewer>>& Viewers() {
    static std::vector<QPointer<HelpViewer>> viewers;
    return viewers;
}

bool ReadPage(const QString& path, QString& html) {
    QFile file(path);
    // A page on disk rather than in the program's resources is opened without waiting and only when
    // it is a regular file: a pipe in its place would hang the viewer.
    const bool onDisk = !path.startsWith(QLatin1Char(':'));
    const int fd = onDisk ? fs::host::OpenPlainFile(QFile::encodeName(path).toStdString()) : -1;
    if (onDisk && fd < 0) return false;
    const bool opened = onDisk ? file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)
                               : file.open(QIODevice::ReadOnly);
    if (onDisk && !opened) ::close(fd);
    if (!opened || file.size() > kMaxPageBytes) return false;
    html = QString::fromUtf8(file.read(kMaxPageBytes));
    return true;
}

}  // namespace

HelpViewer* HelpViewer::Open(const HelpRequest& request, QWidget* owner) {
    auto* viewer = new HelpViewer(request, owner);
    Viewers().emplace_back(viewer);
    viewer->show();
    // Laid out at the window's width only now, the page can find the anchor's place.
    if (viewer->m_found) viewer->m_browser->scrollToAnchor(request.anchor);
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

std::vector<HelpViewer*> HelpViewer::OpenViewers() {
    std::vector<HelpViewer*> open;
    auto& viewers = Viewers();
    viewers.erase(std::remove(viewers.begin(), viewers.end(), nullptr), viewers.end());
    for (const auto& v : viewers)
        if (v->isVisible()) open.push_back(v.data());
    return open;
}

void HelpViewer::CloseAll() {
    auto& viewers = Viewers();
    for (const QPointer<HelpViewer>& v : viewers) delete v.data();
    viewers.clear();
}

bool HelpViewer::DocumentHasAnchor(const QTextDocument& document, const QString& anchor) {
    if (anchor.isEmpty()) return false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor)) return true;
    }
    return false;
}

HelpViewer::HelpViewer(const HelpRequest& request, QWidget* owner)
    : QWidget(owner, Qt::Window), m_request(request) {
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner) owner->installEventFilter(this);
    setWindowTitle(request.title);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::FollowLink);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    QString html;
    if (ReadPage(request.pagePath, html)) {
        m_browser->setHtml(html);
        m_found = DocumentHasAnchor(*m_browser->document(), request.anchor);
    }
    QSize size(520, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Hide) {
        // The dialog is closing: the viewer becomes a window of its own instead of going with it.
        watched->removeEventFilter(this);
        const QRect where = geometry();
        setParent(nullptr, Qt::Window);
        setGeometry(where);
        show();
    }
    return QWidget::eventFilter(watched, event);
}

void HelpViewer::FollowLink(const QUrl& url) {
    // Only places on this page: "#anchor", or the page itself with an anchor.
    const bool samePage = url.scheme().isEmpty() && url.host().isEmpty() &&
                          (url.path().isEmpty() || url.path() == m_request.pageName);
    if (samePage && url.hasFragment()) m_browser->scrollToAnchor(url.fragment());
}

}  // namespace platform
