#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "platform/fs/DevicePaths.h"

namespace platform {

namespace {

QMessageBox::StandardButtons ButtonsFor(ui::Buttons b) {
    switch (b) {
        case ui::Buttons::Ok:
            return QMessageBox::Ok;
        case ui::Buttons::OkCancel:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case ui::Buttons::YesNo:
            return QMessageBox::Yes | QMessageBox::No;
        case ui::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case ui::Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon IconFor(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::None:
            return QMessageBox::NoIcon;
        case ui::Icon::Information:
            return QMessageBox::Information;
        case ui::Icon::Question:
            return QMessageBox::Question;
        case ui::Icon::Warning:
            return QMessageBox::Warning;
        case ui::Icon::Error:
            return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Closing a box with the window's close button answers as the device's escape key did.
ui::Answer Dismissed(ui::Buttons b) {
    switch (b) {
        case ui::Buttons::Ok:
            return ui::Answer::Ok;
        case ui::Buttons::YesNo:
            return ui::Answer::No;
        default:
            return ui::Answer::Cancel;
    }
}

QString HostFolderOf(const QString& devicePath) {
    std::string host;
    return fs::ToHostPath(devicePath.isEmpty() ? QStringLiteral("\\") : devicePath, host)
               ? QString::fromStdString(host)
               : QString();
}

}  // namespace

QtUi::QtUi(QString programName, OwnerFn owner)
    : programName_(std::move(programName)), owner_(std::move(owner)) {}

QString QtUi::QtFilter(const QString& deviceFilter) {
    const QStringList parts = deviceFilter.split(QLatin1Char('|'), Qt::KeepEmptyParts);
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        QString name = parts[i];
        const qsizetype paren = name.indexOf(QLatin1Char('('));
        if (paren >= 0) name = name.left(paren).trimmed();
        filters << name + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

ui::Answer QtUi::MessageBox(const QString& text, const QString& caption, ui::Buttons buttons, ui::Icon icon) {
    QMessageBox box(IconFor(icon), caption.isEmpty() ? programName_ : caption, text, ButtonsFor(buttons),
                    owner_ ? owner_() : nullptr);
    const int result = box.exec();
    switch (result) {
        case QMessageBox::Ok:
            return ui::Answer::Ok;
        case QMessageBox::Cancel:
            return ui::Answer::Cancel;
        case QMessageBox::Yes:
            return ui::Answer::Yes;
        case QMessageBox::No:
            return ui::Answer::No;
        case QMessageBox::Retry:
            return ui::Answer::Retry;
        default:
            return Dismissed(buttons);
    }
}

void QtUi::BeginWaitCursor() {
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::EndWaitCursor() {
    if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}

bool QtUi::GetOpenFileName(const QString& filter, const QString& initialFolder, QString& path) {
    const QString host = QFileDialog::getOpenFileName(owner_ ? owner_() : nullptr, QString(),
                                                      HostFolderOf(initialFolder), QtFilter(filter));
    if (host.isEmpty()) return false;
    return fs::ToDevicePath(host.toStdString(), path);
}

bool QtUi::GetSaveFileName(const QString& filter, const QString& defaultExtension, const QString& initialPath,
                           QString& path, int& filterIndex) {
    QFileDialog dialog(owner_ ? owner_() : nullptr);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QtFilter(filter));
    const QStringList names = QtFilter(filter).split(QStringLiteral(";;"));
    if (filterIndex >= 1 && filterIndex <= names.size()) dialog.selectNameFilter(names[filterIndex - 1]);
    dialog.setDefaultSuffix(defaultExtension);
    if (!initialPath.isEmpty()) {
        std::string host;
        if (fs::ToHostPath(initialPath, host)) dialog.selectFile(QString::fromStdString(host));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    filterIndex = int(names.indexOf(dialog.selectedNameFilter())) + 1;
    return fs::ToDevicePath(dialog.selectedFiles().first().toStdString(), path);
}

int QtUi::TrackPopupMenu(const std::vector<ui::PopupItem>& items, int x, int y) {
    QMenu menu(owner_ ? owner_() : nullptr);
    for (const ui::PopupItem& item : items) {
        if (item.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setData(item.command);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        action->setEnabled(item.enabled);
    }
    QAction* chosen = menu.exec(QPoint(x, y));
    return chosen ? chosen->data().toInt() : 0;
}

bool QtUi::ChooseAlbum(QString& albumPath) {
    return chooseAlbum_ && chooseAlbum_(albumPath);
}

}  // namespace platform
