#include <memory>

#include "AlbumTestSupport.h"
#include "core/meta/CameraData.h"

using namespace albumtest;

namespace {

// Six pictures a ... f rated 5, none, 3, 1, 4, 0, their thumbnails (and so their ratings) read.
class RatingFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int ratings[] = {5, -1, 3, 1, 4, 0};
        for (int i = 0; i < 6; ++i) {
            m_album.AddPicture(QString(QChar('a' + i)), QStringLiteral("\\P"), "jpg");
            Image& p = *m_album.GetPictures()[size_t(i)];
            p.m_thumbnailLoaded = true;
            auto camera = std::make_shared<CameraData>();
            camera->rating = ratings[i];
            p.m_pixels->camera = camera;
        }
        m_album.GetSelectionList().SetItemCount(6);
    }
    static QString Names(const std::vector<Image*>& pictures) {
        QString names;
        for (const Image* p : pictures) names += p->m_name;
        return names;
    }
    QString Shown() const {
        QString names;
        for (const auto& p : m_album.GetPictures()) names += p->m_name;
        return names;
    }
    QString Selected() const {
        QString names;
        for (int i = 0; i < m_album.GetPictureCount(); ++i)
            if (m_album.IsPictureSelected(i)) names += m_album.GetPictures()[size_t(i)]->m_name;
        return names;
    }
    COvViewDoc m_album;
};

// What is shown, which picture is current and what stays selected, for each least rating and each
// current picture: a current picture set aside gives way to the next one shown, else the last.
TEST_F(RatingFilterTest, ShowsOnlyWhatPassesAndMovesTheCurrentPicture) {
    struct Case {
        int minRating, current;
        const char* shown;
        const char* current_;
        const char* selected;
    } cases[] = {
        {3, 0, "ace", "a", "a"},  // kept: the selection keeps its shown pictures only
        {3, 1, "ace", "c", "c"},  // set aside: the next one shown, selected as after a step
        {3, 5, "ace", "e", "e"},  // none after it: the last one shown
        {1, 3, "acde", "d", "ad"},
        {5, 2, "a", "a", "a"},
        {0, 1, "abcdef", "b", "abd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minRating << " " << c.current);
        m_album.ShowOnlyRated(0);
        m_album.SetCurrent(c.current, false);
        m_album.GetSelectionList().ClearSelection();
        for (int row : {0, 1, 3}) m_album.GetSelectionList().SetSelected(row, true);
        m_album.ShowOnlyRated(c.minRating);
        EXPECT_EQ(Shown(), QLatin1String(c.shown));
        ASSERT_NE(m_album.GetCurrentPicture(), nullptr);
        EXPECT_EQ(m_album.GetCurrentPicture()->m_name, QLatin1String(c.current_));
        EXPECT_EQ(Selected(), QLatin1String(c.selected));
        EXPECT_EQ(m_album.AlbumPictureCount(), 6);
        EXPECT_EQ(Names(m_album.WholeAlbum()), QStringLiteral("abcdef"));
    }
}

TEST_F(RatingFilterTest, TheAlbumFileKeepsEveryPictureAndClearingBringsThemBack) {
    const std::string all = Store(m_album);
    m_album.ShowOnlyRated(4);
    EXPECT_EQ(Shown(), QStringLiteral("ae"));
    EXPECT_EQ(Store(m_album), all);
    EXPECT_FALSE(m_album.IsModified()) << "a filter changes what is shown, not the album";
    // Work on what is shown leaves the set-aside pictures where they were.
    m_album.SetCurrent(0, true);
    m_album.RemoveSelected();
    EXPECT_EQ(Shown(), QStringLiteral("e"));
    m_album.ShowOnlyRated(0);
    EXPECT_EQ(Shown(), QStringLiteral("bcdef"));
    EXPECT_EQ(Names(m_album.SetAsidePictures()), QString());
}

// Save Image As puts a new record in one's place and Move to Trash takes records out, both outside the
// album's own removals: the set-aside pictures still come back where they were.
TEST_F(RatingFilterTest, RecordsReplacedOrTakenOutByCommandsKeepThePlaces) {
    m_album.ShowOnlyRated(4);
    auto& shown = m_album.GetPictures();
    auto replacement = Image::CreateForFile(QStringLiteral("A"), QStringLiteral("\\P"), QStringLiteral("jpg"));
    m_album.PictureReplaced(shown[0].get(), replacement.get());
    shown[0] = std::move(replacement);
    m_album.PicturesLeaving({shown[1].get()});
    shown.pop_back();
    m_album.ShowOnlyRated(0);
    EXPECT_EQ(Shown(), QStringLiteral("Abcdf"));
}

TEST_F(RatingFilterTest, NothingPassingLeavesAnEmptyViewAndANewAlbumShowsAll) {
    m_album.GetPictures()[0]->m_pixels->camera = nullptr;  // no data: unrated
    m_album.ShowOnlyRated(5);
    EXPECT_EQ(m_album.GetPictureCount(), 0);
    EXPECT_EQ(m_album.GetCurrentPicture(), nullptr);
    EXPECT_EQ(m_album.m_current, 0);
    m_album.NextPicture();
    EXPECT_EQ(m_album.GetCurrentPicture(), nullptr);
    EXPECT_EQ(m_album.AlbumPictureCount(), 6);
    m_album.OnNewDocument();
    EXPECT_EQ(m_album.MinRating(), 0);
    EXPECT_EQ(m_album.AlbumPictureCount(), 0);
}

// An unsaved edit must stay where Save All Edited and the closing question find it.
TEST_F(RatingFilterTest, AnEditedPictureIsNeverSetAside) {
    MarkLoaded(*m_album.GetPictures()[1], 4, 4, true);
    m_album.SetCurrent(0, false);
    m_album.ShowOnlyRated(3);
    EXPECT_EQ(Shown(), QStringLiteral("abce"));
    EXPECT_EQ(m_album.EditedPictures(), std::vector<int>{1});
}

}  // namespace
