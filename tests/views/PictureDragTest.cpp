#include <gtest/gtest.h>

#include <QUrl>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "views/PictureDrag.h"

namespace {

// The files of the pictures dragged, as a file manager reads them; indexes outside the album count for
// nothing.
TEST(PictureDrag, GivesTheFilesAsUriList) {
    COvViewDoc album;
    album.m_pictures.push_back(Image::CreateForFile(QStringLiteral("a b.jpg"), QStringLiteral("\\Pics"), QStringLiteral("jpg")));
    album.m_pictures.push_back(Image::CreateForFile(QStringLiteral("c#1.png"), QStringLiteral("\\Pics\\Été"), QStringLiteral("png")));
    const std::unique_ptr<QMimeData> data = PictureDragData(album, {1, 0, 7, -1});
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
    const QList<QUrl> urls = data->urls();
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0].toLocalFile(), QStringLiteral("/Pics/Été/c#1.png"));
    EXPECT_EQ(urls[1].toLocalFile(), QStringLiteral("/Pics/a b.jpg"));
    EXPECT_FALSE(PictureDragData(album, {5}));
}

}  // namespace
