#include "platform/qt/QtUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

#include "platform/fs/DevicePaths.h"
#include "platform/ui/FileFilter.h"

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
        case ui::Buttons::NoYes:
            return QMessageBox::Yes | QMessageBox::No;
        case ui::Buttons::YesNoCancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case ui::Buttons::RetryCancel:
            return QMessageBox::Retry | QMessageBox::Cancel;
        case ui::Buttons::SaveDiscardCancel:
            return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
        case ui::Buttons::SaveAllDiscardCancel:
            return QMessageBox::SaveAll | QMessageBox::Discard | QMessageBox::Cancel;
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

void AddItems(QMenu& menu, const std::vector<ui::PopupItem>& items) {
    for (const ui::PopupItem& item : items) {
        if (item.IsSeparator()) {
            menu.addSeparator();
        } else if (item.IsSubMenu()) {
            AddItems(*menu.addMenu(item.text), item.children);
        } else {
            QAction* action = menu.addAction(item.text);
            // The command travels as the action's data, which TrackPopupMenu reads back from the
            // chosen action, at whatever submenu depth it sits.
            action->setData(item.command);
            // Only a checked item is made checkable, as Qt shows no mark on an action that isn't.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            action->setEnabled(item.enabled);
        }
    }
}

}  // namespace

QtUi::QtUi(QString programName, OwnerFn owner)
    : programName_(std::move(programName)), owner_(std::move(owner)) {}

ui::Answer QtUi::MessageBox(const QString& text, const QString& caption, ui::Buttons buttons, ui::Icon icon) {
    QMessageBox box(IconFor(icon), caption.isEmpty() ? programName_ : caption, text, ButtonsFor(buttons),
                    owner_ ? owner_() : nullptr);
    // The text names files and folders: shown as written, never as markup (nor read from <img>).
    box.setTextFormat(Qt::PlainText);
    if (buttons == ui::Buttons::NoYes) box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
        case QMessageBox::Ok:
            return ui::Answer::Ok;
        case QMessageBox::Cancel:
            return ui::Answer::Cancel;
        case QMessageBox::Yes:
        case QMessageBox::Save:
        case QMessageBox::SaveAll:
            return ui::Answer::Yes;
        case QMessageBox::Discard:
            return ui::Answer::No;
        case QMessageBox::No:
            return ui::Answer::No;
        case QMessageBox::Retry:
            return ui::Answer::Retry;
        default:
            return ui::DismissAnswer(buttons);
    }
}

ui::Answer QtUi::AskWithChoice(const QString& text, const QString& yesText, const QString& noText,
                               const QString& checkText, bool& checked) {
    QMessageBox box(QMessageBox::Question, programName_, text, QMessageBox::NoButton, owner_ ? owner_() : nullptr);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    QPushButton* no = box.addButton(noText, QMessageBox::NoRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(yes);
    auto* check = new QCheckBox(checkText, &box);
    check->setChecked(checked);
    box.setCheckBox(check);
    box.exec();
    checked = check->isChecked();
    if (box.clickedButton() == yes) return ui::Answer::Yes;
    if (box.clickedButton() == no) return ui::Answer::No;
    return ui::Answer::Cancel;
}

void QtUi::BeginWaitCursor() {
    // Qt keeps override cursors on a stack, so only the outermost call may push one. Begin, Begin,
    // End, End takes the depth through 1, 2, 1, 0: the cursor is set at the first call and
    // restored at the last.
    if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::EndWaitCursor() {
    // An End without a Begin leaves the depth at 0 and restores nothing.
    if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}

bool QtUi::OpenFileDialog(const ui::FileDialogOptions& options, QString& path, int& filterIndex) {
    return RunFileDialog(false, options, path, filterIndex);
}

bool QtUi::SaveFileDialog(const ui::FileDialogOptions& options, QString& path, int& filterIndex) {
    return RunFileDialog(true, options, path, filterIndex);
}

// Serves both opening and saving. A filter that doesn't parse returns before any dialog is shown;
// on that path and on cancel, `path` and `filterIndex` keep the caller's values.
bool QtUi::RunFileDialog(bool save, const ui::FileDialogOptions& options, QString& path, int& filterIndex) {
    std::vector<ui::FileFilter> filters;
    if (!ui::ParseFileFilter(options.filter, filters)) return false;
    const QStringList names = ui::ToQtNameFilters(filters);
    QFileDialog dialog(owner_ ? owner_() : nullptr);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save || !options.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!options.promptOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(names);
    // The index counts from 1, so 1 selects names[0]; 0 or a value past the end leaves the
    // dialog's own choice.
    if (options.filterIndex >= 1 && options.filterIndex <= names.size())
        dialog.selectNameFilter(names[options.filterIndex - 1]);
    dialog.setDefaultSuffix(options.defaultExtension);
    // A name typed without an extension gets the one of the type chosen, not always the first type's.
    if (save) {
        // The lambda refers to `names` and `filters`, which are declared before the dialog and so
        // outlive it. One index serves both, so they must stay in the same order.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& chosen) {
            const qsizetype i = names.indexOf(chosen);
            const QString pattern = i >= 0 ? filters[size_t(i)].patterns.value(0) : QString();
            // Only the type's first pattern counts: "*.bmp" gives the suffix "bmp", while "*.*"
            // leaves "*" after the prefix and keeps the suffix already set.
            if (pattern.startsWith(QLatin1String("*.")) && !pattern.mid(2).contains(QLatin1Char('*')))
                dialog.setDefaultSuffix(pattern.mid(2));
        });
    }
    std::string host;
    if (!options.initialFolder.isEmpty() && fs::ToHostPath(options.initialFolder, host))
        dialog.setDirectory(QString::fromStdString(host));
    // A name with '*' in it is a pattern, not a file to preselect.
    if (!options.initialName.isEmpty() && !options.initialName.contains(QLatin1Char('*')))
        dialog.selectFile(options.initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    // Back to counting from 1; a filter not found gives -1 + 1 = 0.
    filterIndex = int(names.indexOf(dialog.selectedNameFilter())) + 1;
    return fs::ToDevicePath(dialog.selectedFiles().first().toStdString(), path);
}

bool QtUi::ChooseFolder(const ui::FolderDialogOptions& options, QString& folderPath, bool& recursive) {
    QFileDialog dialog(owner_ ? owner_() : nullptr, options.caption);
    // Qt's own window: it takes a typed or pasted path, makes new folders and can carry the box.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const QString home = QDir::homePath();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QList<QUrl> places{QUrl::fromLocalFile(home)};
    for (const QString& place : QStringList{pictures, desktop} + fs::StorageCardHostPaths())
        if (!place.isEmpty() && QDir(place).exists()) places << QUrl::fromLocalFile(place);
    dialog.setSidebarUrls(places);
    std::string host;
    QString start = !options.initialFolder.isEmpty() && fs::ToHostPath(options.initialFolder, host)
                        ? QString::fromStdString(host)
                        : QString();
    if (start.isEmpty() || !QDir(start).exists()) start = QDir(pictures).exists() ? pictures : home;
    dialog.setDirectory(start);
    QCheckBox* box = nullptr;
    if (options.showRecursive) {
        box = new QCheckBox(options.recursiveText, &dialog);
        box->setChecked(options.recursive);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) grid->addWidget(box, grid->rowCount(), 0, 1, -1);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    recursive = box ? box->isChecked() : false;
    return fs::ToDevicePath(dialog.selectedFiles().first().toStdString(), folderPath);
}

int QtUi::TrackPopupMenu(const std::vector<ui::PopupItem>& items, int x, int y, ui::PopupAlign align) {
    QMenu menu(owner_ ? owner_() : nullptr);
    AddItems(menu, items);
    QPoint at(x, y);
    if (align == ui::PopupAlign::BottomRight) {
        // The size depends on the items, so they must be added first. With the corner asked for at
        // (500, 400) and a 120 by 80 menu, it opens at (380, 320).
        const QSize size = menu.sizeHint();
        at -= QPoint(size.width(), size.height());
    }
    QAction* chosen = menu.exec(at);
    // A dismissed menu yields no action and returns 0, so an item whose command is 0 can't be told
    // from no choice.
    return chosen ? chosen->data().toInt() : 0;
}

}  // namespace platform
