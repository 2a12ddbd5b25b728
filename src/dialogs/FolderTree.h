#pragma once

#include <QString>
#include <cstdint>

class QTreeWidget;
class QTreeWidgetItem;

// The folders of the device in a tree widget, one level ahead of what is open: opening the tree lists
// the root and each of its folders, and opening a branch lists the folders below it. So a branch shows
// its expand button exactly when it has folders, and a large device opens at once.
//
// It never loops or wanders: symbolic links to folders are listed but not entered, a folder that is
// one of its own ancestors (a bind mount, say) is not entered, the pseudo file systems of the host
// (/proc, /sys, /dev) are left out, and nothing deeper than kMaxDepth levels is listed. Hidden
// folders (names starting with a dot) are left out, as desktop file choosers do.
class FolderTree {
public:
    static constexpr int kMaxDepth = 32;

    explicit FolderTree(QTreeWidget& tree) : m_tree(tree) {}

    // Clears the tree and lists the root folder and its folders.
    void Fill();
    // Lists the folders below each child of `item` that has not been listed yet (call when it opens).
    void Expand(QTreeWidgetItem* item);

    // The device path of an item: "\" + its text and its ancestors' texts ("\My Documents\Pictures").
    static QString PathOf(const QTreeWidgetItem* item);

private:
    // Lists `folder` (device path, "" the root) into `parent` (null: the top level).
    void FillItem(QTreeWidgetItem* parent, const QString& folder, int depth);
    void FillChildren(QTreeWidgetItem* item);

    QTreeWidget& m_tree;
};
