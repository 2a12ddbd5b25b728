#include "dialogs/BrowseFolderDlg.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QTreeWidget>
#include <filesystem>

#include "dialogs/FolderTree.h"
#include "platform/fs/DevicePaths.h"
#include "support/DialogDriver.h"
#include "support/TestSupport.h"

namespace {

namespace stdfs = std::filesystem;

// A device root of its own, with no storage cards.
class BrowseFolderTest : public ::testing::Test {
protected:
    void SetUp() override { Root(dir.path()); }
    void TearDown() override { platform::fs::Configure(platform::fs::DeviceConfig()); }
    static void Root(const std::string& host, const QStringList& cards = {}) {
        platform::fs::DeviceConfig config;
        config.deviceRoot = host;
        config.storageCards = cards;
        config.storageCardsGiven = true;
        platform::fs::Configure(config);
    }
    void Folders(std::initializer_list<const char*> relative) {
        for (const char* r : relative) stdfs::create_directories(dir.file(r));
    }
    // Every item's path, top to bottom, as a dump gives it.
    static QJsonArray Items(platform::CDialog& d) {
        const QJsonObject tree = testsupport::DumpedControl(platform::dialogscript::Dump(d)["controls"].toArray(), 1001);
        EXPECT_FALSE(tree.isEmpty()) << "no tree in the dump";
        return tree["items"].toArray();
    }

    // A fresh directory for each test, as googletest builds a new fixture object every time; it is
    // destroyed after TearDown has run.
    testsupport::TempDir dir;
};

// The order ignores case: by byte value "b" would come after "My Documents". The plain file
// notes.txt is not listed. Items in a dump have no leading backslash, but m_path does.
TEST_F(BrowseFolderTest, TreeShowsSortedFoldersAndOkGivesThePathOfTheSelection) {
    Folders({"My Documents/Trip", "My Documents/Pictures", "b", "A"});
    testsupport::WriteFile(dir.file("My Documents/notes.txt"), "x");
    CBrowseFolderDlg dlg;
    QJsonArray items;
    bool recursiveShown = false, recursiveChecked = false;
    testsupport::DialogDriver driver;
    // Findings are copied to locals here and compared after DoModal, when the controls are no
    // longer needed. The flags start as false, so a step that never ran fails the test.
    driver.Then([&](platform::CDialog& d) {
        items = Items(d);
        recursiveShown = d.GetDlgItem(1002)->isVisibleTo(d.Window());
        recursiveChecked = d.Item<QAbstractButton>(1002)->isChecked();
        testsupport::DialogDriver::Do(d, "set 1001 My Documents\\Pictures");
        testsupport::DialogDriver::Do(d, "set 1002 0");
        testsupport::DialogDriver::Do(d, "press 1");
    });
    ASSERT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(items, (QJsonArray{"A", "b", "My Documents", "My Documents\\Pictures", "My Documents\\Trip"}));
    EXPECT_TRUE(recursiveShown);
    EXPECT_TRUE(recursiveChecked);
    EXPECT_EQ(dlg.m_path, "\\My Documents\\Pictures");
    EXPECT_EQ(dlg.FolderText(), "\\My Documents\\Pictures");
    EXPECT_FALSE(dlg.m_recursive);
}

// With nothing selected, OK stores the root as "\\" while FolderText gives an empty string.
TEST_F(BrowseFolderTest, NothingSelectedIsTheRootAndCancelKeepsThePath) {
    Folders({"A"});
    CBrowseFolderDlg dlg;
    testsupport::DialogDriver driver;
    driver.Then({"set 1001", "press 1"});
    ASSERT_EQ(dlg.DoModal(), 1);
    EXPECT_EQ(dlg.m_path, "\\");
    EXPECT_EQ(dlg.FolderText(), "");
    EXPECT_TRUE(dlg.m_recursive);

    // The same dialog object runs a second time; A is selected before cancelling, so a path stored
    // too early would replace "kept".
    dlg.m_path = "kept";
    driver.Then({"set 1001 A", "press 1003"});
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(dlg.m_path, "kept");
}

TEST_F(BrowseFolderTest, MoveAndCopyShowTheirCaptionWithoutTheRecursiveBox) {
    CBrowseFolderDlg dlg;
    dlg.SetCaption("Move Selected Files To:", false);
    QString caption;
    // Starts as true so that the check below fails if the step does not run.
    bool boxShown = true;
    testsupport::DialogDriver driver;
    driver.Then([&](platform::CDialog& d) {
        caption = d.Item<QLabel>(1016)->text();
        boxShown = d.GetDlgItem(1002)->isVisibleTo(d.Window());
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(caption, "Move Selected Files To:");
    EXPECT_FALSE(boxShown);
}

// The tree fills one level ahead; these use the filler on a bare tree widget.
class FolderTreeTest : public BrowseFolderTest {
protected:
    // The iterator walks depth first, a parent before its children, and also visits items below
    // closed branches, so unopened levels are in the list.
    QStringList Paths() {
        QStringList out;
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) out << FolderTree::PathOf(*it);
        return out;
    }
    // Null when no item has this path; the tests also use that to prove a folder is absent.
    QTreeWidgetItem* Find(const QString& path) {
        for (QTreeWidgetItemIterator it(&widget); *it; ++it)
            if (FolderTree::PathOf(*it) == path) return *it;
        return nullptr;
    }
    QTreeWidget widget;
    // Declared after the widget it is built on, so it is constructed later and destroyed earlier.
    FolderTree tree{widget};
};

// Fill lists the top level and the one below it, so that a folder with children can be recognised
// before it is opened. Opening \a adds \a\b\c but not yet d.
TEST_F(FolderTreeTest, ListsOneLevelAheadAndMoreWhenABranchOpens) {
    Folders({"a/b/c/d"});
    tree.Fill();
    EXPECT_EQ(Paths(), (QStringList{"\\a", "\\a\\b"}));
    tree.Expand(Find("\\a"));
    EXPECT_EQ(Paths(), (QStringList{"\\a", "\\a\\b", "\\a\\b\\c"}));
    tree.Expand(Find("\\a"));  // a second opening lists nothing twice
    EXPECT_EQ(Paths().size(), 3);
}

TEST_F(FolderTreeTest, LinksAreShownButNotEnteredAndLoopsEnd) {
    Folders({"a/b"});
    stdfs::create_directory_symlink(dir.file("a"), dir.file("a/b/up"));  // a loop through a link
    stdfs::create_directory_symlink(dir.path(), dir.file("root-link"));
    tree.Fill();
    // The longest listed path has three levels, so a fourth round would show children of a link if
    // links were entered.
    for (int i = 0; i < 4; ++i)
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) tree.Expand(*it);
    EXPECT_EQ(Paths(), (QStringList{"\\a", "\\a\\b", "\\a\\b\\up", "\\root-link"}));
}

// The chain has kMaxDepth + 8 nested folders, more than may be listed. As each path has one
// backslash per level, counting them gives the depth.
TEST_F(FolderTreeTest, DepthIsCappedAndHiddenAndPseudoFoldersAreLeftOut) {
    std::string deep = "d";
    for (int i = 1; i < FolderTree::kMaxDepth + 8; ++i) deep += "/d";
    Folders({deep.c_str(), ".hidden/x"});
    tree.Fill();
    // Enough rounds to reach the bottom of the chain even if each adds just one level.
    for (int round = 0; round < FolderTree::kMaxDepth + 8; ++round)
        for (QTreeWidgetItemIterator it(&widget); *it; ++it) tree.Expand(*it);
    int depth = 0;
    for (QTreeWidgetItemIterator it(&widget); *it; ++it)
        depth = std::max(depth, int(FolderTree::PathOf(*it).count('\\')));
    EXPECT_EQ(depth, FolderTree::kMaxDepth);
    EXPECT_EQ(Find("\\.hidden"), nullptr);

    // On the real root, the host's pseudo file systems are not offered.
    Root("/");
    tree.Fill();
    EXPECT_EQ(Find("\\proc"), nullptr);
    EXPECT_EQ(Find("\\sys"), nullptr);
    EXPECT_EQ(Find("\\dev"), nullptr);
    // Shows that the real root was listed at all, so the absent names above mean something;
    // skipped where /usr is missing or a link.
    if (stdfs::is_directory("/usr") && !stdfs::is_symlink("/usr")) {
        EXPECT_NE(Find("\\usr"), nullptr);
    }
}

// Many siblings (the benchmark times 2000; folders are slow to make on some disks).
TEST_F(FolderTreeTest, ManySiblingsComeInOrder) {
    // Starting at 10000 keeps every number at five digits, so text order and numeric order agree.
    for (int i = 0; i < 300; ++i) stdfs::create_directories(dir.file("many/f" + std::to_string(10000 + i)));
    tree.Fill();
    // The children are there without Expand because Fill lists one level ahead.
    QTreeWidgetItem* many = Find("\\many");
    ASSERT_NE(many, nullptr);
    ASSERT_EQ(many->childCount(), 300);
    EXPECT_EQ(many->child(0)->text(0), "f10000");
    EXPECT_EQ(many->child(299)->text(0), "f10299");
}

TEST_F(FolderTreeTest, StorageCardsAreFoldersOfTheRoot) {
    testsupport::TempDir card;
    stdfs::create_directories(card.file("DCIM"));
    // Replaces the configuration from SetUp. The card is a separate host directory, yet it appears
    // under the device name "Storage Card" with its own folders below, not under its host path.
    Root(dir.path(), {QString::fromStdString(card.path())});
    tree.Fill();
    EXPECT_EQ(Paths(), (QStringList{"\\Storage Card", "\\Storage Card\\DCIM"}));
}

}  // namespace
