#include "dialogs/FolderTree.h"

#include <QTreeWidget>
#include <string>
#include <vector>

#include "platform/fs/DevicePaths.h"
#include "platform/fs/FileSystem.h"
#include "platform/fs/HostFiles.h"

namespace fs = platform::fs;

namespace {

// What an item carries besides its text.
enum Role {
    kFolderRole = Qt::UserRole,  // device path
    kListedRole,                 // its folders are inserted
    kEnterRole,                  // false: shown, but never listed (a link, a loop, too deep)
    kVolumeRole,
    kIndexRole,
};

// Compares volume and file index rather than paths, so a folder reached again under another path
// is still recognised as a loop.
bool IsAncestor(const QTreeWidgetItem* parent, const fs::FindEntry& e) {
    for (const QTreeWidgetItem* a = parent; a; a = a->parent())
        if (a->data(0, kVolumeRole).toULongLong() == e.volume &&
            a->data(0, kIndexRole).toULongLong() == e.fileIndex)
            return true;
    return false;
}

int DepthOf(const QTreeWidgetItem* item) {
    int depth = 0;
    for (; item; item = item->parent()) ++depth;
    return depth;
}

}  // namespace

void FolderTree::Fill() {
    m_tree.clear();
    FillItem(nullptr, QString(), 0);
    for (int i = 0; i < m_tree.topLevelItemCount(); ++i) FillChildren(m_tree.topLevelItem(i));
}

// The item's own children are already in the tree; this lists the level below them.
void FolderTree::Expand(QTreeWidgetItem* item) {
    if (!item) return;
    for (int i = 0; i < item->childCount(); ++i) FillChildren(item->child(i));
}

void FolderTree::FillChildren(QTreeWidgetItem* item) {
    if (item->data(0, kListedRole).toBool()) return;
    // Marked before the listing, so a folder that is barred or cannot be read is not tried again
    // on later expansions.
    item->setData(0, kListedRole, true);
    if (!item->data(0, kEnterRole).toBool()) return;
    FillItem(item, item->data(0, kFolderRole).toString(), DepthOf(item));
}

void FolderTree::FillItem(QTreeWidgetItem* parent, const QString& folder, int depth) {
    std::vector<fs::FindEntry> entries;
    // A folder that cannot be listed adds nothing.
    if (!fs::FindFiles(fs::JoinPath(folder, QStringLiteral("*")), entries)) return;
    // The listing is sorted by name without regard to case: appending keeps siblings in that order.
    for (const fs::FindEntry& e : entries) {
        if (!(e.attributes & fs::kAttrDirectory) || e.name.startsWith(QLatin1Char('.'))) continue;
        const QString path = fs::JoinPath(folder, e.name);
        std::string host;
        if (!fs::ToHostPath(path, host) || fs::host::IsPseudoFileSystem(host)) continue;
        const bool card = !(e.attributes & fs::kAttrTemporary) ? false : folder.isEmpty();
        const bool enter = depth + 1 < kMaxDepth && (card || !fs::host::IsLink(host)) && !IsAncestor(parent, e);
        auto* item = parent ? new QTreeWidgetItem(parent, {e.name}) : new QTreeWidgetItem(&m_tree, {e.name});
        item->setData(0, kFolderRole, path);
        item->setData(0, kEnterRole, enter);
        item->setData(0, kVolumeRole, qulonglong(e.volume));
        item->setData(0, kIndexRole, qulonglong(e.fileIndex));
    }
}

QString FolderTree::PathOf(const QTreeWidgetItem* item) {
    QString path;
    // Walks upward and prepends each text, so item b under a gives "\a\b".
    for (; item; item = item->parent()) path.prepend(QLatin1Char('\\') + item->text(0));
    return path.isEmpty() ? QStringLiteral("\\") : path;
}
