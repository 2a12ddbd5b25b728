#include <filesystem>

#include "AlbumTestSupport.h"
#include "JpegFixture.h"
#include "album/FolderWalkWatch.h"
#include "platform/fs/HostFiles.h"

using namespace albumtest;

namespace {

class AlbumPopulationTest : public DeviceRootTest {};

std::vector<std::string> Names(const COvViewDoc& album) {
    std::vector<std::string> names;
    for (const auto& picture : album.GetPictures()) names.push_back(picture->m_name.toStdString());
    return names;
}

// The JPEG files lead although a.gif sorts before them by name, and notes.txt is left out.
// Subfolders follow a folder's own pictures in name order: w gives f.jpg before x gives d.bmp, and
// x/y comes after x itself.
TEST_F(AlbumPopulationTest, AddFolderGroupsByTypeThenDescends) {
    for (const char* f :
         {"F/b.jpg", "F/a.gif", "F/c.JPEG", "F/notes.txt", "F/x/d.bmp", "F/x/y/e.tif", "F/w/f.jpg"})
        MakeFile(f);
    MakeFolder("F/empty.jpg");  // a folder, whatever its name
    struct Case {
        bool recursive;
        std::vector<std::string> names;
    } cases[] = {
        {true, {"b.jpg", "c.JPEG", "a.gif", "f.jpg", "d.bmp", "e.tif"}},
        {false, {"b.jpg", "c.JPEG", "a.gif"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recursive);
        COvViewDoc album;
        album.AddFolder(QStringLiteral("\\F"), c.recursive);
        EXPECT_EQ(Names(album), c.names);
        ASSERT_GE(album.GetPictureCount(), 3);
        const Image& jpeg = *album.GetPictures()[1];
        EXPECT_EQ(jpeg.m_type, QStringLiteral("jpeg"));
        EXPECT_EQ(jpeg.m_folder, QStringLiteral("\\F"));
        EXPECT_TRUE(jpeg.m_exists);
        EXPECT_FALSE(album.IsModified());
        if (c.recursive) {
            EXPECT_EQ(album.GetPictures()[4]->m_folder, QStringLiteral("\\F\\x"));
            EXPECT_EQ(album.GetPictures()[5]->m_folder, QStringLiteral("\\F\\x\\y"));
        }
    }
    // Adding does not look for duplicates: three pictures from each call give six entries.
    COvViewDoc twice;
    twice.AddFolder(QStringLiteral("\\F"), false);
    twice.AddFolder(QStringLiteral("\\F"), false);
    EXPECT_EQ(twice.GetPictureCount(), 6);
    ExpectRoundTrip(twice, "folder-twice");

    COvViewDoc none;
    none.AddFolder(QStringLiteral("\\Missing"), true);
    none.AddFilesOfType(QStringLiteral("\\Missing"), QStringLiteral("jpg"));
    EXPECT_EQ(none.GetPictureCount(), 0);
}

TEST_F(AlbumPopulationTest, FilesOfOneTypeKeepTheSearchedExtension) {
    for (const char* f : {"F/A.JPG", "F/b.jpg", "F/c.jpeg", "F/dir.jpg/e.jpg"}) MakeFile(f);
    COvViewDoc album;
    album.AddFilesOfType(QStringLiteral("\\F"), QStringLiteral("jpg"));
    EXPECT_EQ(Names(album), (std::vector<std::string>{"A.JPG", "b.jpg"}));
    EXPECT_EQ(album.GetPictures()[0]->m_type, QStringLiteral("jpg"));
}

TEST_F(AlbumPopulationTest, TheRootFolderIsTheEmptyText) {
    MakeFile("top.jpg");
    MakeFile("sub/low.gif");
    COvViewDoc album;
    album.AddFolder(QString(), true);
    EXPECT_EQ(Names(album), (std::vector<std::string>{"top.jpg", "low.gif"}));
    EXPECT_EQ(album.GetPictures()[0]->m_folder, QString());
    EXPECT_EQ(album.GetPictures()[1]->m_folder, QStringLiteral("\\sub"));
}

// Links to folders are not entered: neither those that lead back up nor those that lead aside (15
// folders each with two links to the next once gave one file 16 384 times).
TEST_F(AlbumPopulationTest, LinksToFoldersAreNotEntered) {
    MakeFile("F/a.jpg");
    MakeFile("F/sub/b.jpg");
    std::filesystem::create_directory_symlink(Host("F"), Host("F/sub/up"));
    std::filesystem::create_directory_symlink(Host("F/sub"), Host("F/sub/self"));
    std::filesystem::create_directory_symlink(Host("F/sub"), Host("F/side"));
    std::string chain = "F/chain";
    for (int i = 0; i < 15; ++i) {
        MakeFolder(chain + "/n");
        std::filesystem::create_directory_symlink(Host(chain + "/n"), Host(chain + "/l1"));
        std::filesystem::create_directory_symlink(Host(chain + "/n"), Host(chain + "/l2"));
        chain += "/n";
    }
    MakeFile(chain + "/deep.jpg");
    COvViewDoc album;
    EXPECT_TRUE(album.AddFolder(QStringLiteral("\\F"), true));
    EXPECT_EQ(Names(album), (std::vector<std::string>{"a.jpg", "deep.jpg", "b.jpg"}));
    EXPECT_EQ(album.GetPictures()[2]->m_folder, QStringLiteral("\\F\\sub"));
    // The folder named is walked even through a link.
    COvViewDoc viaLink;
    viaLink.AddFolder(QStringLiteral("\\F\\side"), true);
    EXPECT_EQ(Names(viaLink), (std::vector<std::string>{"b.jpg"}));
}

// A watch hears of every folder that cannot be read (the one named apart) and can stop a walk; what
// was found before the stop stays.
TEST_F(AlbumPopulationTest, AWatchHearsOfUnreadableFoldersAndCanStopTheWalk) {
    struct Watch : FolderWalkWatch {
        void Unreadable(const QString& folder, platform::ErrorCode cause, bool named) override {
            told.push_back(folder.toStdString() + (named ? " named" : "") +
                           (cause == platform::ErrorCode::AccessDenied ? " denied" : ""));
        }
        bool Continue(int folders, size_t) override { return folders < stopAfter; }
        std::vector<std::string> told;
        int stopAfter = 1000;
    };
    MakeFile("F/a.jpg");
    MakeFile("F/b/b.jpg");
    MakeFile("F/c/c.jpg");
    MakeFile("F/locked/x.jpg");
    MakeFile("G/g.jpg");
    platform::fs::host::detail::SetUnreadableForTesting({Host("F/locked"), Host("G")});
    Watch watch;
    COvViewDoc album;
    EXPECT_TRUE(album.AddFolder(QStringLiteral("\\F"), true, &watch));
    EXPECT_FALSE(album.AddFolder(QStringLiteral("\\G"), true, &watch));
    EXPECT_FALSE(album.AddFolder(QStringLiteral("\\G"), false, &watch));
    EXPECT_EQ(watch.told, (std::vector<std::string>{"\\F\\locked denied", "\\G named denied", "\\G named denied"}));
    EXPECT_EQ(Names(album), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    platform::fs::host::detail::SetUnreadableForTesting({});
    Watch stopping;
    stopping.stopAfter = 2;
    COvViewDoc stopped;
    stopped.AddFolder(QStringLiteral("\\F"), true, &stopping);
    EXPECT_EQ(Names(stopped), (std::vector<std::string>{"a.jpg", "b.jpg"}));
}

// A folder reached twice (here a storage card that is a folder below the root) is walked once.
TEST_F(AlbumPopulationTest, NoFolderIsWalkedTwice) {
    MakeFile("F/a.jpg");
    AddCard(Host("F"));
    COvViewDoc album;
    album.AddFolder(QString(), true);
    EXPECT_EQ(Names(album), (std::vector<std::string>{"a.jpg"}));
}

TEST_F(AlbumPopulationTest, StorageCardsAreAddedWhole) {
    testsupport::TempDir cards;
    AddCard(cards.file("one"));
    AddCard(cards.file("two"));
    testsupport::WriteFile(cards.file("one/a.jpg"), "");
    std::filesystem::create_directories(cards.file("two/deep"));
    testsupport::WriteFile(cards.file("two/deep/b.bmp"), "");
    MakeFile("Storage Cardigan/c.jpg");  // an ordinary folder with a name like a card's
    COvViewDoc album;
    album.AddStorageCards();
    EXPECT_EQ(Names(album), (std::vector<std::string>{"a.jpg", "b.bmp"}));
    EXPECT_EQ(album.GetPictures()[0]->m_folder, QStringLiteral("\\Storage Card"));
    EXPECT_EQ(album.GetPictures()[1]->m_folder, QStringLiteral("\\Storage Card2\\deep"));
    ExpectRoundTrip(album, "storage-cards");
    EXPECT_TRUE(album.GetPictures()[1]->m_exists);
}

// Albums of pictures that need no files: order, selection and navigation.
class AlbumOrderTest : public ::testing::Test {
protected:
    // Gives the pictures the folder \P and the type jpg; a test that sorts by other fields
    // overwrites them afterwards. The test that adds a bare picture later relies on skipping the
    // update made here at the end.
    void Fill(const std::vector<std::string>& names) {
        for (const std::string& n : names)
            m_album.AddPicture(QString::fromStdString(n), QStringLiteral("\\P"), "jpg");
        m_album.UpdateAllViews();
    }
    void Select(std::initializer_list<int> rows) {
        m_album.GetSelectionList().SetItemCount(m_album.GetPictureCount());
        for (int r : rows) m_album.GetSelectionList().SetSelected(r, true);
    }
    std::vector<int> Selected() const {
        std::vector<int> rows;
        for (int i = 0; i < m_album.GetPictureCount(); ++i) {
            if (m_album.IsPictureSelected(i)) rows.push_back(i);
        }
        return rows;
    }
    std::vector<bool> Loaded() const {
        std::vector<bool> loaded;
        for (const auto& p : m_album.GetPictures()) loaded.push_back(p->m_loaded);
        return loaded;
    }
    COvViewDoc m_album;
};

TEST_F(AlbumOrderTest, SortsAreStableAscendingAndTheSelectionFollows) {
    struct Case {
        const char* order;
        void (COvViewDoc::*sort)();
        std::vector<std::string> expected;
    } cases[] = {
        {"name", &COvViewDoc::SortByName, {"A", "a", "b", "c", "C"}},
        {"path", &COvViewDoc::SortByPath, {"C", "b", "A", "a", "c"}},
        {"size", &COvViewDoc::SortBySize, {"c", "C", "b", "A", "a"}},
        {"type", &COvViewDoc::SortByType, {"b", "A", "c", "a", "C"}},
        {"selection", &COvViewDoc::SortBySelection, {"A", "c", "b", "a", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        m_album.RemoveAll();
        Fill({"b", "A", "c", "a", "C"});
        const char* folders[] = {"\\q", "\\Q", "\\Z", "\\r", "\\P"};
        const int sizes[] = {7, 9, -1, 9, 0};
        const char* types[] = {"bmp", "gif", "gif", "jpg", "tif"};
        for (int i = 0; i < 5; ++i) {
            Image& p = *m_album.GetPictures()[size_t(i)];
            p.m_folder = QLatin1String(folders[i]);
            p.m_fileSize = sizes[i];
            p.m_type = QLatin1String(types[i]);
        }
        m_album.SetCurrent(3, false);
        m_album.SetModifiedFlag(false);
        Select({1, 2});  // A and c
        (m_album.*c.sort)();
        EXPECT_EQ(Names(m_album), c.expected);
        // The current "a" moves with the pictures.
        EXPECT_EQ(c.expected[size_t(m_album.m_current)], "a");
        std::vector<int> selected;
        for (int i = 0; i < 5; ++i) {
            if (c.expected[size_t(i)] == "A" || c.expected[size_t(i)] == "c") selected.push_back(i);
        }
        EXPECT_EQ(Selected(), selected);
        EXPECT_FALSE(m_album.IsModified());
    }
    auto& list = static_cast<PlainSelectionList&>(m_album.GetSelectionList());
    EXPECT_EQ(list.LastVisibleRow(), 0) << "the selection order scrolls to the top";
}

TEST_F(AlbumOrderTest, SelectionOrderBringsPickedRowsForward) {
    Fill({"0", "1", "2", "3"});
    Select({1, 3});
    m_album.SortBySelection();
    EXPECT_EQ(Names(m_album), (std::vector<std::string>{"1", "3", "0", "2"}));
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
}

TEST_F(AlbumOrderTest, SortingKeepsTheCurrentPicture) {
    Fill({"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"});
    m_album.SetCurrent(3, true);
    m_album.SortByName();
    EXPECT_EQ(m_album.m_current, 6);
    EXPECT_EQ(m_album.GetCurrentPicture()->m_name, QStringLiteral("6"));
    EXPECT_EQ(Selected(), (std::vector<int>{6})) << "the highlight and the current picture stay one";
}

TEST_F(AlbumOrderTest, SetCurrentKeepsOnlyTheCurrentPictureAndItsNeighbours) {
    struct Case {
        const char* what;
        int from;
        std::vector<int> loaded;
        bool currentModified;
        int to;
        std::vector<bool> after;
    } cases[] = {
        {"5 to 8 decoded, 7 made current", 7, {5, 6, 7, 8}, false, 7, {0, 0, 0, 0, 0, 0, 1, 1, 1, 0}},
        {"an edited picture is left and kept", 4, {3, 4, 5}, true, 5, {0, 0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"an edited picture far away is kept", 4, {3, 4, 5}, true, 9, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}},
        {"an edited picture stays current", 4, {3, 4, 5}, true, 4, {0, 0, 0, 1, 1, 1, 0, 0, 0, 0}},
        {"to the first picture", 5, {0, 1, 2, 9}, false, 0, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"out of range releases nothing", 5, {4, 5, 9}, true, 10, {0, 0, 0, 0, 1, 1, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_album.RemoveAll();
        Fill({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
        m_album.SetCurrent(c.from, false);
        for (int i : c.loaded)
            MarkLoaded(*m_album.GetPictures()[size_t(i)], 4, 4, i == c.from && c.currentModified);
        m_album.SetCurrent(c.to, true);
        EXPECT_EQ(Loaded(), c.after);
        const int current = c.to < 10 ? c.to : 0;
        EXPECT_EQ(m_album.m_current, current);
        EXPECT_EQ(Selected(), (std::vector<int>{current}));
        for (const auto& p : m_album.GetPictures()) {
            EXPECT_EQ(p->m_pixels->bitmap != nullptr, p->m_loaded);
        }
    }
    // The last case left picture 5 edited: it stays.
    m_album.ReleaseAllPictures();
    EXPECT_EQ(Loaded(), (std::vector<bool>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

// Past the memory bound, leaving an edited picture asks; the guard may keep the user on it.
TEST_F(AlbumOrderTest, LeavingAnEditedPicturePastTheBoundAsksTheGuard) {
    struct Guard : EditedPictureGuard {
        std::vector<int> asked;
        bool stay = false;
        bool ConfirmLeave(int index) override {
            asked.push_back(index);
            return !stay;
        }
    } guard;
    Fill({"0", "1", "2", "3"});
    m_album.SetCurrent(1, true);
    MarkLoaded(*m_album.GetPictures()[1], 4, 4, true);
    const size_t held = m_album.EditedBytes();
    ASSERT_GT(held, 0u);

    m_album.SetEditedPictureGuard(&guard);
    m_album.SetEditMemoryBound(held);  // within the bound: nobody is asked
    m_album.SetCurrent(2, true);
    EXPECT_TRUE(guard.asked.empty());
    m_album.SetCurrent(1, true);

    m_album.SetEditMemoryBound(held - 1);
    guard.stay = true;
    m_album.SetCurrent(2, true);
    EXPECT_EQ(guard.asked, std::vector<int>{1});
    EXPECT_EQ(m_album.m_current, 1) << "Cancel stays on the picture";
    EXPECT_TRUE(m_album.GetPictures()[1]->HasUnsavedChanges());

    guard.stay = false;
    m_album.SetCurrent(2, true);
    EXPECT_EQ(m_album.m_current, 2);

    // Without anyone to ask, the changes go, as they did before edited pictures were kept.
    m_album.SetEditedPictureGuard(nullptr);
    MarkLoaded(*m_album.GetPictures()[2], 4, 4, true);
    m_album.SetCurrent(3, true);
    EXPECT_FALSE(m_album.GetPictures()[2]->m_loaded);
    EXPECT_EQ(m_album.EditedPictures(), std::vector<int>{1}) << "the guard above let picture 1 be as it was";
}

TEST_F(AlbumOrderTest, StepsWrapAroundAndAnEmptyAlbumStaysAtZero) {
    // With no pictures there is nothing to wrap to: the index stays 0, and asking for a picture
    // gives null or false.
    COvViewDoc empty;
    empty.NextPicture();
    EXPECT_EQ(empty.m_current, 0);
    empty.PreviousPicture();
    EXPECT_EQ(empty.m_current, 0);
    EXPECT_EQ(empty.GetCurrentPicture(), nullptr);
    EXPECT_FALSE(empty.EnsurePictureLoaded(0));

    Fill({"a", "b", "c"});
    m_album.SetCurrent(2, false);
    m_album.NextPicture();
    EXPECT_EQ(m_album.m_current, 0);
    m_album.PreviousPicture();
    EXPECT_EQ(m_album.m_current, 2);
    EXPECT_EQ(Selected(), (std::vector<int>{2}));
    m_album.SetCurrent(-1, true);
    EXPECT_EQ(m_album.m_current, 0);
}

// The index is not shifted for rows removed before it, only pulled back when it falls off the end:
// 9 becomes 7 when eight pictures remain, while 2 stays 2 and now means picture 4. An emptied
// album goes to 0.
TEST_F(AlbumOrderTest, RemoveSelectedKeepsTheCurrentIndexInRange) {
    struct Case {
        int count, current;
        std::vector<int> selected;
        int left, newCurrent;
    } cases[] = {
        {10, 9, {0, 9}, 8, 7},
        {10, 2, {0, 1}, 8, 2},
        {3, 1, {0, 1, 2}, 0, 0},
        {3, 1, {}, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count * 100 + c.current);
        m_album.RemoveAll();
        m_album.SetModifiedFlag(false);
        std::vector<std::string> names;
        for (int i = 0; i < c.count; ++i) names.push_back(std::to_string(i));
        Fill(names);
        m_album.SetCurrent(c.current, false);
        Select({});
        for (int r : c.selected) m_album.GetSelectionList().SetSelected(r, true);
        m_album.RemoveSelected();
        EXPECT_EQ(m_album.GetPictureCount(), c.left);
        EXPECT_EQ(m_album.GetSelectionList().GetItemCount(), c.left);
        EXPECT_EQ(m_album.m_current, c.newCurrent);
        // The new current picture is selected afterwards, even when nothing had been picked.
        EXPECT_EQ(Selected(), c.left ? std::vector<int>{c.newCurrent} : std::vector<int>{});
        EXPECT_TRUE(m_album.IsModified());
        for (const auto& p : m_album.GetPictures()) {
            const int was = std::stoi(p->m_name.toStdString());
            EXPECT_EQ(std::count(c.selected.begin(), c.selected.end(), was), 0) << was;
        }
    }
}

TEST_F(AlbumOrderTest, SelectingAPictureAddedBeforeTheListCaughtUp) {
    Fill({"a"});
    // Added without UpdateAllViews, so SetCurrent itself must bring the list to two rows before it
    // can select row 1.
    m_album.AddPicture(QStringLiteral("b"), QStringLiteral("\\P"), "jpg");
    m_album.SetCurrent(1, true);
    EXPECT_EQ(Selected(), (std::vector<int>{1}));
    EXPECT_EQ(m_album.GetSelectionList().GetItemCount(), 2);
}

// Stands in for the frame window. The calls are kept as one text in which each ends with a
// semicolon, so a single comparison checks which were made, how often and in what order.
class FakeFrame : public AlbumFrame {
public:
    bool GetActiveViewClientSize(int& w, int& h) const override {
        w = width;
        h = height;
        return hasView;
    }
    bool HasOrganizerWindow() const override { return organizer; }
    void CreateExtraViews(COvViewDoc&) override {
        calls += "create;";
        organizer = true;
    }
    void ShowStripToolbar() override { calls += "strip;"; }
    void HideToolbars() override { calls += "hide;"; }

    int width = 240, height = 268;
    bool hasView = true, organizer = false;
    std::string calls;
};

class CountingView : public CDocumentView {
public:
    void OnUpdate(CDocumentView*) override { ++updates; }
    int updates = 0;
};

// The client area is 240 by 268. Fitting 640 by 480 to the screen takes the smaller of 240/640 =
// 0.375 and 268/480, about 0.56. Fitting the height ignores the width, so 640 by 536 gives 268/536
// = 0.5. Neither enlarges: 100 by 100 stays at 1. An unknown mode gives 1 too.
TEST_F(AlbumOrderTest, ZoomFactorsByMode) {
    FakeFrame frame;
    m_album.SetFrame(&frame);
    Fill({"a"});
    struct Case {
        int mode;
        int pictureWidth, pictureHeight;
        float factor;
    } cases[] = {
        {COvViewDoc::kZoom50, 640, 480, 0.5f},          {COvViewDoc::kZoom75, 640, 480, 0.75f},
        {COvViewDoc::kZoom100, 640, 480, 1.0f},         {COvViewDoc::kZoom125, 640, 480, 1.25f},
        {COvViewDoc::kZoom150, 640, 480, 1.5f},         {12345, 640, 480, 1.0f},
        {COvViewDoc::kZoomFitScreen, 640, 480, 0.375f}, {COvViewDoc::kZoomFitScreen, 100, 100, 1.0f},
        {COvViewDoc::kZoomFitScreen, 240, 536, 0.5f},   {COvViewDoc::kZoomFitHeight, 640, 536, 0.5f},
        {COvViewDoc::kZoomFitHeight, 640, 100, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 10000 + c.pictureWidth);
        MarkLoaded(*m_album.GetCurrentPicture(), c.pictureWidth, c.pictureHeight);
        m_album.SetPan(5, 6);
        m_album.SetZoomMode(c.mode);
        EXPECT_FLOAT_EQ(m_album.m_zoomFactor, c.factor);
        EXPECT_EQ(m_album.m_panX, 0);
        EXPECT_EQ(m_album.m_panY, 0);
    }
    // A fitted zoom needs a decoded current picture and an active view; otherwise the factor stays.
    m_album.SetZoomFactor(0.8f);
    // The last case left the fit-height mode with a picture of 640 by 100, which would give 1, so
    // a factor still at 0.8 shows that nothing was worked out.
    frame.hasView = false;
    m_album.UpdateZoom();
    EXPECT_FLOAT_EQ(m_album.m_zoomFactor, 0.8f);
    frame.hasView = true;
    m_album.GetCurrentPicture()->ReleasePicture();
    m_album.UpdateZoom();
    EXPECT_FLOAT_EQ(m_album.m_zoomFactor, 0.8f);
}

TEST_F(AlbumOrderTest, EnsurePictureLoadedOfAMissingFileDecodesNothing) {
    m_album.AddPicture(QStringLiteral("gone.jpg"), QStringLiteral("\\no\\such\\folder"), "jpg");
    m_album.SetZoomFactor(0.3f);
    m_album.SetPan(1, 1);
    // True says only that the index is valid; whether decoding worked has to be read from
    // m_loaded.
    EXPECT_TRUE(m_album.EnsurePictureLoaded(0));
    EXPECT_FALSE(m_album.GetPictures()[0]->m_loaded);
    EXPECT_EQ(m_album.m_panX, 0) << "the zoom is worked out again";
    EXPECT_FALSE(m_album.EnsurePictureLoaded(1));
    EXPECT_FALSE(m_album.EnsurePictureLoaded(-1));
}

TEST_F(AlbumOrderTest, EnsurePictureLoadedDecodesWithinTheSettingsLimit) {
    testsupport::TempDir dir;
    const std::vector<uint8_t> grey(640 * 3 * 480, 128);
    ASSERT_TRUE(fixture::WriteJpegFile(dir.file("photo.jpg"), 640, 480, grey.data(), 640 * 3,
                                       fixture::PixelOrder::Rgb));
    QString folder;
    ASSERT_TRUE(platform::fs::ToDevicePath(dir.path(), folder));
    // The limits halve the 640 by 480 photo to 320 by 240. The fit then gives the smaller of
    // 240/320 = 0.75 and 268/240, with no zoom mode set by the test.
    struct Limits : PictureLimits {
        int MaxPictureWidth() const override { return 320; }
        int MaxPictureHeight() const override { return 240; }
    } limits;
    FakeFrame frame;
    m_album.SetFrame(&frame);
    m_album.SetPictureLimits(&limits);
    m_album.AddPicture(QStringLiteral("photo.jpg"), folder, "jpg");
    ASSERT_TRUE(m_album.EnsurePictureLoaded(0));
    const Image& picture = *m_album.GetPictures()[0];
    // Needed besides the return value, which is true for a valid index even when nothing was
    // decoded.
    ASSERT_TRUE(picture.m_loaded);
    EXPECT_EQ(picture.m_pixels->width, 320);
    EXPECT_EQ(picture.m_pixels->height, 240);
    EXPECT_FLOAT_EQ(m_album.m_zoomFactor, 0.75f) << "fitted into 240 x 268";
}

// A new document creates the extra views only while there is no organizer window; the fake has one
// after the first call, so the second shows the strip toolbar. Opening creates them again even
// though the window exists, and closing hides the toolbars.
TEST_F(AlbumOrderTest, DocumentStepsTellTheFrameAndResetTheView) {
    FakeFrame frame;
    CountingView view;
    m_album.SetFrame(&frame);
    m_album.AddView(&view);
    ASSERT_TRUE(m_album.OnNewDocument());
    EXPECT_EQ(frame.calls, "create;");
    ASSERT_TRUE(m_album.OnNewDocument());
    EXPECT_EQ(frame.calls, "create;strip;") << "views exist: only the toolbar is shown";
    EXPECT_EQ(m_album.m_zoomMode, COvViewDoc::kZoomFitScreen);
    EXPECT_GE(view.updates, 2);

    Fill({"a", "b"});
    m_album.SetCurrent(1, true);
    m_album.SetZoomMode(COvViewDoc::kZoom50);
    m_album.SetModifiedFlag(true);
    testsupport::TempDir dir;
    QString path;
    ASSERT_TRUE(platform::fs::ToDevicePath(dir.file("a.alb"), path));
    ASSERT_TRUE(m_album.OnSaveDocument(path));
    EXPECT_FALSE(m_album.IsModified());
    frame.calls.clear();
    ASSERT_TRUE(m_album.OnOpenDocument(path));
    EXPECT_EQ(frame.calls, "create;");
    EXPECT_EQ(m_album.m_current, 0);
    EXPECT_EQ(m_album.m_zoomMode, COvViewDoc::kZoomFitScreen);
    EXPECT_EQ(Selected(), (std::vector<int>{0}));

    m_album.OnCloseDocument();
    EXPECT_EQ(frame.calls, "create;hide;");
    EXPECT_EQ(m_album.GetPictureCount(), 0);
    EXPECT_TRUE(m_album.GetPathName().isEmpty());
    // The view is a local that is destroyed before the fixture's album, so it has to be taken out
    // first.
    m_album.RemoveView(&view);
}

}  // namespace
