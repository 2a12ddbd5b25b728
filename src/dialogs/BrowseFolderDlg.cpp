#include "dialogs/BrowseFolderDlg.h"

#include <QTreeWidget>

#include "dialogs/FolderTree.h"
#include "platform/qt/PlainToolTip.h"
#include "res/Strings.h"
#include "res/dialogs/DialogTemplates.h"

namespace {
constexpr int kCaptionLine = 1016;
constexpr int kTree = 1001;
constexpr int kRecursive = 1002;
constexpr int kCancel = 1003;
constexpr int kBrowseFolder = 65105;
}  // namespace

CBrowseFolderDlg::CBrowseFolderDlg(QWidget* parent)
    : CDialog(res::BrowseFolderDialogTemplate(), parent), m_caption(res::LoadString(kBrowseFolder)) {
    m_look.body = QColor(223, 158, 111);
}

// Defined here, where FolderTree is a complete type, because the unique_ptr member needs that to
// delete it.
CBrowseFolderDlg::~CBrowseFolderDlg() = default;

void CBrowseFolderDlg::SetCaption(const QString& caption, bool showRecursive) {
    m_caption = caption;
    m_showRecursive = showRecursive;
}

QString CBrowseFolderDlg::FolderText() const {
    return m_path == QLatin1String("\\") ? QString() : m_path;
}

void CBrowseFolderDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Check(kRecursive, m_recursive);
}

void CBrowseFolderDlg::OnInitDialog() {
    m_recursive = true;
    if (QWidget* line = GetDlgItem(kCaptionLine)) {
        QString text = m_caption;
        platform::DataExchange(*this, false).Text(kCaptionLine, text);
        line->setToolTip(platform::PlainToolTip(m_caption));
    }
    Window()->setWindowTitle(m_caption);
    if (QWidget* box = GetDlgItem(kRecursive)) box->setVisible(m_showRecursive);
    if (auto* tree = Item<QTreeWidget>(kTree)) {
        tree->setSortingEnabled(false);  // the listing comes sorted without regard to case
        tree->setIconSize(QSize(16, 16));
        m_tree = std::make_unique<FolderTree>(*tree);
        m_tree->Fill();
        // Every item shows the folder picture, selected or not.
        const QIcon icon = tree->style()->standardIcon(QStyle::SP_DirIcon);
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it) (*it)->setIcon(0, icon);
    }
    CDialog::OnInitDialog();
}

// The children already have their icons; what Expand may have added are the grandchildren, so the
// loops touch just those.
void CBrowseFolderDlg::OnTreeExpand(int, QTreeWidgetItem* item) {
    if (!m_tree) return;
    m_tree->Expand(item);
    const QIcon icon = Item<QTreeWidget>(kTree)->style()->standardIcon(QStyle::SP_DirIcon);
    for (int i = 0; i < item->childCount(); ++i)
        for (int j = 0; j < item->child(i)->childCount(); ++j) item->child(i)->child(j)->setIcon(0, icon);
}

void CBrowseFolderDlg::OnOK() {
    auto* tree = Item<QTreeWidget>(kTree);
    QTreeWidgetItem* item = tree ? tree->currentItem() : nullptr;
    // A tree can keep a current item that is not selected. Such an item counts as no choice, and
    // PathOf turns null into the root.
    if (item && !item->isSelected()) item = nullptr;
    m_path = FolderTree::PathOf(item);
    CDialog::OnOK();
}

bool CBrowseFolderDlg::OnCommand(int id) {
    if (id != kCancel) return false;
    OnCancel();
    return true;
}

void CBrowseFolderDlg::OnSize(int width, int height) {
    // The tree takes the width and what the bottom row leaves of the height.
    QWidget* tree = GetDlgItem(kTree);
    QWidget* box = GetDlgItem(kRecursive);
    if (!tree) return;
    // The tree ends just above the box: with height 300 and the box at y = 270, bottom is 269 and
    // the tree gets min(257, 249) = 249 pixels from y = 20. Without a box the height - 43 limit
    // decides.
    const int bottom = box ? box->y() - 1 : height;
    tree->setGeometry(0, 20, width, qMax(0, qMin(height - 43, bottom - 20)));
}
