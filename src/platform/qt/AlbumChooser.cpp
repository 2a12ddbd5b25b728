#include "platform/qt/AlbumChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/qt/PlainToolTip.h"

namespace platform {

AlbumChooser::AlbumChooser(const Texts& texts, std::vector<ui::PopupItem> toolsMenu, QWidget* parent)
    : QWidget(parent), toolsMenu_(std::move(toolsMenu)) {
    setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    folderLabel_ = new QLabel(texts.allFolders, this);
    folderLabel_->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(folderLabel_);
    list_ = new QListWidget(this);
    list_->setUniformItemSizes(true);
    layout->addWidget(list_, 1);
    // Never a dead end: an empty list says what to do, beside the buttons that do it.
    emptyLabel_ = new QLabel(texts.empty, this);
    emptyLabel_->setTextFormat(Qt::PlainText);
    emptyLabel_->setWordWrap(true);
    emptyLabel_->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(emptyLabel_);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(2, 2, 2, 2);
    tools_ = new QToolButton(this);
    tools_->setText(texts.toolsButton);
    bar->addWidget(tools_);
    const auto button = [&](const QString& text, void (AlbumChooser::*asked)()) {
        if (text.isEmpty()) return;
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setObjectName(text);
        bar->addWidget(b);
        connect(b, &QToolButton::clicked, this, asked);
    };
    button(texts.newAlbum, &AlbumChooser::newAlbumAsked);
    button(texts.browse, &AlbumChooser::browseAsked);
    button(texts.openFolder, &AlbumChooser::openFolderAsked);
    bar->addStretch(1);
    layout->addLayout(bar);

    connect(list_, &QListWidget::itemActivated, this, &AlbumChooser::OnActivated);
    connect(list_, &QListWidget::itemClicked, this, &AlbumChooser::OnActivated);
    connect(tools_, &QToolButton::clicked, this, &AlbumChooser::ShowTools);
    connect(&scanner_, &AlbumScanner::found, this, &AlbumChooser::Add);
}

void AlbumChooser::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AlbumChooser::Scan(const QStringList& roots) {
    list_->clear();
    albums_.clear();
    emptyLabel_->setVisible(!emptyLabel_->text().isEmpty());
    scanner_.Start(roots);
}

int AlbumChooser::AlbumCount(bool complete) {
    // Finish emits its finds straight into Add, so albums_ is full by the time its size is read.
    if (complete) scanner_.Finish();
    return int(albums_.size());
}

QString AlbumChooser::HostPathAt(int row) const {
    return row >= 0 && row < int(albums_.size()) ? albums_[size_t(row)].hostPath : QString();
}

void AlbumChooser::Add(const AlbumScanner::Found& album) {
    // Newest first; equal times keep the order they were found in.
    const auto at = std::upper_bound(
        albums_.begin(), albums_.end(), album,
        [](const AlbumScanner::Found& a, const AlbumScanner::Found& b) { return a.modified > b.modified; });
    const int row = int(at - albums_.begin());
    albums_.insert(at, album);
    const QFileInfo info(album.hostPath);
    const QString about = describe_ ? describe_(album.hostPath) : QString();
    const QString text = (about.isEmpty() ? info.completeBaseName() : about) + QLatin1Char('\n') +
                         QLocale().toString(album.modified, QLocale::ShortFormat) + QStringLiteral("  ") +
                         QDir::toNativeSeparators(info.absolutePath());
    auto* item = new QListWidgetItem(text);
    item->setToolTip(PlainToolTip(album.hostPath));
    list_->insertItem(row, item);
    emptyLabel_->hide();
}

void AlbumChooser::OnActivated(QListWidgetItem* item) {
    const QString path = HostPathAt(list_->row(item));
    if (!path.isEmpty()) emit albumChosen(path);
}

void AlbumChooser::ShowTools() {
    QMenu menu(this);
    for (const ui::PopupItem& entry : toolsMenu_) {
        // Command 0 stands for a separator, so no real entry can use it.
        if (entry.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.text);
        action->setData(entry.command);
    }
    // Blocks until the menu closes; null means it was dismissed, and then nothing is emitted.
    QAction* chosen = menu.exec(tools_->mapToGlobal(QPoint(0, 0)), nullptr);
    if (chosen) emit commandChosen(chosen->data().toInt());
}

}  // namespace platform
