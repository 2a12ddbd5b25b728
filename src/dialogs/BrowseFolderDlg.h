#pragma once

#include <memory>

#include "platform/qt/dialog/Dialog.h"

class FolderTree;

// Picks one folder of the device from a tree of its folders, and whether its sub-folders count.
// After OK, m_path is the chosen folder ("\" + the texts down to it; "\" alone, the root, when
// nothing was selected) and m_recursive the box's state; FolderText() gives m_path as a folder text.
class CBrowseFolderDlg : public platform::CDialog {
public:
    explicit CBrowseFolderDlg(QWidget* parent = nullptr);
    ~CBrowseFolderDlg() override;
    const char* ClassName() const override { return "CBrowseFolderDlg"; }

    // Before DoModal: the caption line, and whether the Recursive box shows (move and copy hide it).
    void SetCaption(const QString& caption, bool showRecursive);
    // m_path as the device's folder text: the root is the empty text.
    QString FolderText() const;

    QString m_path;
    QString m_caption;
    bool m_showRecursive = true;
    bool m_recursive = false;

protected:
    void DoDataExchange(platform::DataExchange& dx) override;
    void OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(int id) override;
    void OnSize(int width, int height) override;
    void OnTreeExpand(int id, QTreeWidgetItem* item) override;

private:
    std::unique_ptr<FolderTree> m_tree;
};
