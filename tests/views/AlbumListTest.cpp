#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <memory>
#include <vector>

#include "StripFixtures.h"
#include "res/Strings.h"
#include "views/AlbumListView.h"
#include "views/InfoPanel.h"

using viewtest::AddPicture;
using viewtest::Shape;

namespace {

// The organizer at the device's client size over pictures named as given (IMG_1000.jpg ... when none).
struct Organizer {
    explicit Organizer(int pictures, std::vector<const char*> names = {}) {
        album.SetFrame(&frame);
        for (int i = 0; i < pictures; ++i) {
            Image& p = AddPicture(album, Shape::Thumbnail, 160, 120, unsigned(i), 50, 37);
            if (size_t(i) < names.size()) p.m_name = QString::fromUtf8(names[size_t(i)]);
        }
        view = std::make_unique<CAlbumListView>(&album, &host);
        view->resize(240, 268);
        view->show();
    }
    CAlbumListCtrl& List() { return view->List(); }
    // The middle of a row's column, in the list's coordinates.
    QPoint Cell(int row, int column) {
        const platform::Rect r = List().GetItemRect(row);
        const platform::Rect h = List().GetHeaderItemRect(column);
        return QPoint((h.left + h.right) / 2, (r.top + r.bottom) / 2);
    }
    void Tap(QPoint p) {
        List().OnStylusDown(p);
        List().OnStylusUp(p);
    }
    std::vector<int> Selected() {
        std::vector<int> rows;
        for (int i = 0; i < album.GetPictureCount(); ++i)
            if (album.IsPictureSelected(i)) rows.push_back(i);
        return rows;
    }

    viewtest::FakeFrame frame;
    COvViewDoc album;
    viewtest::FakeHost host;
    std::unique_ptr<CAlbumListView> view;
};

using Rows = std::vector<int>;

TEST(AlbumList, IsTheAlbumsSelection) {
    COvViewDoc album;
    for (int i = 0; i < 4; ++i) AddPicture(album, Shape::Thumbnail);
    album.SetCurrent(2, true);
    viewtest::FakeHost host;
    auto view = std::make_unique<CAlbumListView>(&album, &host);
    // The selection made before the list existed moves into it.
    EXPECT_EQ(&album.GetSelectionList(), static_cast<AlbumSelection*>(&view->List()));
    EXPECT_TRUE(view->List().IsItemSelected(2));
    EXPECT_EQ(view->List().GetItemCount(), 4);
    // New pictures get rows at once, so making the new one current selects its row.
    album.AddPicture(QStringLiteral("new.jpg"), QStringLiteral("\\Pics"), QStringLiteral("jpg"));
    EXPECT_EQ(view->List().GetItemCount(), 5);
    album.SetCurrent(4, true);
    EXPECT_EQ(view->List().GetItemCount(), 5);
    EXPECT_TRUE(view->List().IsItemSelected(4));
    EXPECT_FALSE(view->List().IsItemSelected(2));
    // When the list goes, the album keeps the selection without it.
    view.reset();
    EXPECT_TRUE(album.IsPictureSelected(4));
    EXPECT_EQ(album.GetSelectionList().GetItemCount(), 5);
}

TEST(AlbumList, SelColumnToggles) {
    Organizer o(5);
    o.album.SetCurrent(0, true);
    EXPECT_EQ(o.List().ItemText(1, CAlbumListCtrl::kSelColumn), QStringLiteral("+"));
    o.Tap(o.Cell(1, CAlbumListCtrl::kSelColumn));
    EXPECT_EQ(o.Selected(), (Rows{0, 1}));
    EXPECT_EQ(o.List().ItemText(1, CAlbumListCtrl::kSelColumn), QStringLiteral("-"));
    EXPECT_EQ(o.album.m_current, 1);
    EXPECT_EQ(o.List().HasCapture(), false);
    o.Tap(o.Cell(1, CAlbumListCtrl::kSelColumn));
    EXPECT_EQ(o.Selected(), (Rows{0}));
    EXPECT_EQ(o.album.m_current, 1);
    // A name makes its picture current and selects nothing.
    o.Tap(o.Cell(3, CAlbumListCtrl::kNameColumn));
    EXPECT_EQ(o.Selected(), (Rows{0}));
    EXPECT_EQ(o.album.m_current, 3);
    // Below the rows nothing is picked.
    o.Tap(QPoint(20, o.List().GetItemRect(4).bottom + 5));
    EXPECT_EQ(o.album.m_current, 3);
}

// The rating column shows a picture's stars; Sort By Rating puts the most stars first.
TEST(AlbumList, RatingColumnAndSort) {
    Organizer o(3);
    for (int i : {1, 2}) {
        auto camera = std::make_shared<CameraData>();
        camera->rating = i == 1 ? 3 : 5;
        o.album.GetPictures()[size_t(i)]->m_pixels->camera = camera;
    }
    EXPECT_EQ(o.List().ItemText(0, CAlbumListCtrl::kRatingColumn), QString());
    EXPECT_EQ(o.List().ItemText(1, CAlbumListCtrl::kRatingColumn), QString(3, QChar(0x2605)));
    const QString unrated = o.album.GetPictures()[0]->m_name, three = o.album.GetPictures()[1]->m_name,
                  five = o.album.GetPictures()[2]->m_name;
    o.album.SortByRating();
    EXPECT_EQ(o.album.GetPictures()[0]->m_name, five);
    EXPECT_EQ(o.album.GetPictures()[1]->m_name, three);
    EXPECT_EQ(o.album.GetPictures()[2]->m_name, unrated);
}

TEST(AlbumList, DragSelectsTheRange) {
    struct Case {
        int from, to, back;
        Rows selected;
    } cases[] = {{2, 5, 3, {2, 3}}, {7, 4, 4, {4, 5, 6, 7}}, {2, 5, 5, {2, 3, 4, 5}}};
    for (const Case& c : cases) {
        Organizer o(10);
        o.album.SetCurrent(9, true);
        o.List().OnStylusDown(o.Cell(c.from, 0));
        EXPECT_TRUE(o.List().HasCapture());
        EXPECT_EQ(o.Selected(), (Rows{9})) << "a press selects nothing";
        for (int row = c.from; row != c.to; row += c.to > c.from ? 1 : -1) o.List().OnStylusMove(o.Cell(row, 0));
        o.List().OnStylusMove(o.Cell(c.to, 0));
        Rows range;
        for (int r = std::min(c.from, c.to); r <= std::max(c.from, c.to); ++r) range.push_back(r);
        EXPECT_EQ(o.Selected(), range) << c.from << "->" << c.to;
        o.List().OnStylusMove(o.Cell(c.back, 1));
        EXPECT_EQ(o.Selected(), c.selected) << c.from << "->" << c.to << "->" << c.back;
        o.List().OnStylusUp(o.Cell(c.back, 1));
        EXPECT_EQ(o.album.m_current, c.from);
        EXPECT_FALSE(o.List().HasCapture());
    }
}

// What the window shows of the panel after each stylus step is what a fresh drawing gives: the
// selection line follows a "Sel" press and a drag before the release tells the album.
TEST(AlbumList, ThePanelFollowsTheStylusBeforeTheRelease) {
    Organizer o(10);
    for (const auto& p : o.album.m_pictures) p->m_fileSize = 614400;
    o.album.SetCurrent(0, true);
    auto panel = [&] {
        const platform::Bitmap& b = *o.view->BackBuffer();
        const uint8_t* first = b.Row(b.Height() - kInfoPanelHeight);
        return std::vector<uint8_t>(first, first + size_t(kInfoPanelHeight) * b.Stride());
    };
    // What the screen gets (a paint draws what was scheduled), then what a full drawing gives.
    auto shownIsFresh = [&] {
        o.view->grab();
        const std::vector<uint8_t> shown = panel();
        o.view->RenderNow();
        return shown == panel();
    };
    o.view->RenderNow();
    o.List().OnStylusDown(o.Cell(3, CAlbumListCtrl::kSelColumn));
    EXPECT_TRUE(shownIsFresh()) << "Sel press";
    o.List().OnStylusUp(o.Cell(3, CAlbumListCtrl::kSelColumn));
    o.List().OnStylusDown(o.Cell(2, 0));
    for (int row : {3, 4, 5, 3}) {
        o.List().OnStylusMove(o.Cell(row, 0));
        EXPECT_TRUE(shownIsFresh()) << "drag to row " << row;
    }
    o.List().OnStylusUp(o.Cell(3, 0));
}

// Past the bottom edge every move takes one more row and scrolls it into view.
TEST(AlbumList, DragPastTheBottomEdgeScrollsOneRowPerMove) {
    Organizer o(30);
    const int page = o.List().GetCountPerPage();
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 30);
    o.List().OnStylusDown(o.Cell(page - 2, 0));
    const QPoint below(50, o.List().height() + 10);
    for (int k = 1; k <= 5; ++k) {
        o.List().OnStylusMove(below);
        EXPECT_EQ(o.List().LastRow(), page - 2 + k);
        EXPECT_EQ(o.List().GetTopIndex(), std::max(0, page - 2 + k - page + 1));
    }
    o.List().OnStylusUp(below);
    Rows range;
    for (int r = page - 2; r <= page + 3; ++r) range.push_back(r);
    EXPECT_EQ(o.Selected(), range);
    EXPECT_EQ(o.album.m_current, page - 2);
    // Above the rows it goes back the same way; at row 0 it stops.
    o.List().SetTopIndex(0);
    o.List().OnStylusDown(o.Cell(1, 0));
    for (int k = 0; k < 3; ++k) o.List().OnStylusMove(QPoint(50, k == 0 ? 3 : -5));  // the headings, then beyond
    EXPECT_EQ(o.List().LastRow(), 0);
    EXPECT_EQ(o.Selected(), (Rows{0, 1}));
}

TEST(AlbumList, HeadingsSortWithoutMarkingTheAlbum) {
    Organizer o(4, {"b", "A", "c", "a"});
    o.album.m_pictures[1]->m_folder = QStringLiteral("\\Z");
    o.album.SetCurrent(2, true);
    o.List().SetItemSelected(3, true);
    int updates = 0;
    struct Counter : CDocumentView {
        int* n;
        void OnUpdate(CDocumentView*) override { ++*n; }
    } counter;
    counter.n = &updates;
    o.album.AddView(&counter);
    auto names = [&] {
        QStringList n;
        for (const auto& p : o.album.m_pictures) n << p->m_name;
        return n.join(QLatin1Char(','));
    };
    QWidget* header = o.List().Header();
    auto click = [&](int column) {
        const platform::Rect r = o.List().GetHeaderItemRect(column);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(r.left + 5, 5), QPointF(r.left + 5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(r.left + 5, 5), QPointF(r.left + 5, 5),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(header, &release);
    };
    click(CAlbumListCtrl::kNameColumn);
    EXPECT_EQ(names(), QStringLiteral("A,a,b,c"));  // stable, without regard to case
    EXPECT_EQ(o.album.m_current, 3);                // the current "c" moved with its row
    EXPECT_EQ(o.Selected(), (Rows{1, 3}));          // the selected "c" and "a" moved with their rows
    EXPECT_EQ(o.List().SortColumn(), 0);
    EXPECT_FALSE(o.album.IsModified());
    EXPECT_EQ(updates, 1);

    click(CAlbumListCtrl::kSelColumn);
    EXPECT_EQ(names(), QStringLiteral("a,c,A,b"));
    EXPECT_EQ(o.Selected(), (Rows{0, 1}));
    EXPECT_EQ(o.album.m_current, 1);
    click(CAlbumListCtrl::kPathColumn);
    EXPECT_EQ(names(), QStringLiteral("a,c,b,A"));
    EXPECT_EQ(o.List().SortColumn(), 1);
    EXPECT_FALSE(o.album.IsModified());
    o.album.RemoveView(&counter);
    // An emptied album forgets the heading.
    o.album.RemoveAll();
    EXPECT_EQ(o.List().SortColumn(), -1);
}

TEST(AlbumList, RowsFollowRemovals) {
    Organizer o(10);
    o.album.SetCurrent(9, true);
    o.List().SetItemSelected(0, true);
    o.album.RemoveSelected();
    EXPECT_EQ(o.album.GetPictureCount(), 8);
    EXPECT_EQ(o.List().GetItemCount(), 8);
    EXPECT_EQ(o.album.m_current, 7);
    EXPECT_EQ(o.Selected(), (Rows{7}));
    EXPECT_EQ(o.album.m_pictures[0]->m_name, QStringLiteral("IMG_1001.jpg"));
    // Pictures removed behind the album's back shrink the rows at the next update.
    o.album.m_pictures.resize(3);
    o.album.UpdateAllViews();
    EXPECT_EQ(o.List().GetItemCount(), 3);
    o.album.RemoveAll();
    EXPECT_EQ(o.List().GetItemCount(), 0);
    EXPECT_FALSE(o.view->PanelLines().shown);
}

TEST(AlbumList, ColumnsAreTheDevicesAndWiderWindowsWidenNameAndPath) {
    Organizer o(3);
    auto widths = [&] {
        return std::vector<int>{o.List().GetColumn(0).width, o.List().GetColumn(1).width, o.List().GetColumn(2).width};
    };
    EXPECT_EQ(widths(), (std::vector<int>{100, 97, 29}));
    o.view->resize(641, 400);
    EXPECT_EQ(widths(), (std::vector<int>{300, 298, 29}));
    o.view->resize(200, 268);
    EXPECT_EQ(widths(), (std::vector<int>{100, 97, 29}));
}

TEST(InfoPanel, SizeAndSelectionLines) {
    struct SizeCase {
        int64_t bytes;
        const char* line;
    } sizes[] = {{999, "640x480  999b  24BPP"}, {1000, "640x480  0K  24BPP"}, {1024, "640x480  1K  24BPP"},
                 {614400, "640x480  600K  24BPP"}};
    for (const SizeCase& c : sizes) EXPECT_EQ(InfoSizeLine(640, 480, c.bytes), QString::fromUtf8(c.line));
    struct SelectionCase {
        uint64_t bytes;
        int count;
        const char* line;
    } selections[] = {
        {0, 0, "0K in 0 selected files"},
        {614400, 1, "600K in 1 selected file"},
        {2 * 614400, 2, "1.17M in 2 selected files"},  // not "1200K": 1228800 bytes are over 1 MiB
        {3 * 614400, 3, "1.76M in 3 selected files"},
        {1048575, 4, "1023K in 4 selected files"},
        {1048576, 1, "1.00M in 1 selected file"},
        {3ull * 2000000000ull, 3, "5722.05M in 3 selected files"},  // over 4 GiB, no wrap
    };
    for (const SelectionCase& c : selections)
        EXPECT_EQ(InfoSelectionLine(c.bytes, c.count), QString::fromUtf8(c.line)) << c.bytes;
    // French in French units throughout.
    res::SetLanguage(res::Language::French);
    EXPECT_EQ(InfoSizeLine(640, 480, 999), QStringLiteral("640x480  999o  24BPP"));
    EXPECT_EQ(InfoSizeLine(640, 480, 614400), QStringLiteral("640x480  600Ko  24BPP"));
    EXPECT_EQ(InfoSelectionLine(614400, 1), QStringLiteral("600Ko dans 1 fichier sélectionné"));
    EXPECT_EQ(InfoSelectionLine(1048576, 1), QStringLiteral("1.00Mo dans 1 fichier sélectionné"));
    EXPECT_EQ(InfoSelectionLine(2 * 614400, 2), QStringLiteral("1.17Mo dans 2 fichiers sélectionnés"));
    res::SetLanguage(res::Language::English);
}

TEST(InfoPanel, SumsTheSelectedRowsThatArePictures) {
    Organizer o(3);
    for (int i = 0; i < 3; ++i) o.album.m_pictures[size_t(i)]->m_fileSize = 2000000000;
    o.album.m_pictures[0]->m_pixels->sourceWidth = 640;
    o.album.m_pictures[0]->m_pixels->sourceHeight = 480;
    o.album.SetCurrent(0, true);
    o.List().SetItemSelected(1, true);
    o.List().SetItemSelected(2, true);
    InfoPanelLines lines = o.view->PanelLines();
    EXPECT_TRUE(lines.shown);
    EXPECT_EQ(lines.name, QStringLiteral("IMG_1000.jpg"));
    EXPECT_EQ(lines.size, QStringLiteral("640x480  1953125K  24BPP"));
    EXPECT_EQ(lines.selection, QStringLiteral("5722.05M in 3 selected files"));
    // A row left over from a removal the list has not heard of yet does not count.
    o.album.m_pictures.resize(2);
    lines = o.view->PanelLines();
    EXPECT_EQ(lines.selection, QStringLiteral("3814.70M in 2 selected files"));
    o.view->RenderNow();  // and drawing it reads no record that is gone
}

// A current picture that cannot be shown has no "0x0" size line: the line says why.
TEST(InfoPanel, APictureThatCannotBeShownSaysWhyInsteadOfItsSize) {
    Organizer o(1);
    Image& picture = *o.album.m_pictures[0];
    picture.m_exists = false;
    picture.m_loadError = platform::ErrorCode::AccessDenied;
    o.album.SetCurrent(0, true);
    EXPECT_EQ(o.view->PanelLines().size, QStringLiteral("Access denied"));
}

}  // namespace
