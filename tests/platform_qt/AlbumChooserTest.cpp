#include "platform/qt/AlbumChooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>

#include "support/TestSupport.h"

namespace {

// The time is set after the write, which would otherwise leave the current time on the file.
void Touch(const std::string& path, time_t mtime) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    testsupport::WriteFile(path, "x");
    utimbuf times{mtime, mtime};
    ::utime(path.c_str(), &times);
}

}  // namespace

TEST(AlbumChooser, ListsAlbumsBelowTheFoldersNewestFirstSkippingHiddenFolders) {
    testsupport::TempDir home, card;
    Touch(home.file("old.alb"), 1000);
    Touch(home.file("Pictures/trip/new.ALB"), 3000);
    Touch(home.file("Pictures/notes.txt"), 4000);
    Touch(home.file(".cache/hidden.alb"), 5000);
    Touch(card.file("DCIM/card.alb"), 2000);
    std::filesystem::create_directory_symlink(home.path(), home.file("loop"));

    platform::AlbumChooser chooser({"Album Files", "All Folders", "Tools"}, {});
    QSignalSpy chosen(&chooser, &platform::AlbumChooser::albumChosen);
    // An entry says what the program tells of its album, else the file's name.
    chooser.SetDescribe([](const QString& path) { return path.endsWith("old.alb") ? QString("Old times") : QString(); });
    chooser.Scan({QString::fromStdString(home.path()), QString::fromStdString(card.path())});
    ASSERT_EQ(chooser.AlbumCount(), 3);
    EXPECT_TRUE(chooser.HostPathAt(0).endsWith("Pictures/trip/new.ALB"));
    EXPECT_TRUE(chooser.HostPathAt(1).endsWith("DCIM/card.alb"));
    EXPECT_TRUE(chooser.HostPathAt(2).endsWith("old.alb"));

    auto* list = chooser.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->item(2)->text().startsWith("Old times\n")) << list->item(2)->text().toStdString();
    EXPECT_TRUE(list->item(0)->text().startsWith("new\n")) << list->item(0)->text().toStdString();
    emit list->itemClicked(list->item(1));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), chooser.HostPathAt(1));
}

TEST(AlbumChooser, ScanningRunsInSlicesFromTheEventLoop) {
    testsupport::TempDir home;
    for (int i = 0; i < 50; ++i) Touch(home.file("d" + std::to_string(i) + "/a.alb"), 1000 + i);
    platform::AlbumChooser chooser({"Album Files", "All Folders", "Tools"}, {});
    chooser.Scan({QString::fromStdString(home.path())});
    EXPECT_EQ(chooser.AlbumCount(false), 0) << "nothing is listed before the event loop runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return chooser.AlbumCount(false) >= 50; })) << chooser.AlbumCount(false);
    EXPECT_EQ(chooser.AlbumCount(false), 50);
}

// Never a dead end: an empty list says so beside New Album, Browse... and Open Folder..., and Escape
// closes it.
TEST(AlbumChooser, AnEmptyListOffersTheWayOnAndEscapeCloses) {
    testsupport::TempDir home;
    platform::AlbumChooser chooser({"Open Album", "All Folders", "Tools", "New Album", "Browse...", "No albums yet", "Open Folder..."}, {});
    QSignalSpy newAlbum(&chooser, &platform::AlbumChooser::newAlbumAsked);
    QSignalSpy browse(&chooser, &platform::AlbumChooser::browseAsked);
    QSignalSpy openFolder(&chooser, &platform::AlbumChooser::openFolderAsked);
    chooser.Scan({QString::fromStdString(home.path())});
    chooser.show();
    ASSERT_EQ(chooser.AlbumCount(), 0);
    QLabel* empty = nullptr;
    for (QLabel* label : chooser.findChildren<QLabel*>())
        if (label->text() == "No albums yet") empty = label;
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isVisible());
    for (QToolButton* button : chooser.findChildren<QToolButton*>()) {
        if (button->text() != "Tools") button->click();
    }
    EXPECT_EQ(newAlbum.count(), 1);
    EXPECT_EQ(browse.count(), 1);
    EXPECT_EQ(openFolder.count(), 1);
    QTest::keyClick(&chooser, Qt::Key_Escape);
    EXPECT_FALSE(chooser.isVisible());
}
