#include <gtest/gtest.h>

#include <memory>

#include "album/OvViewDoc.h"
#include "core/Image.h"
#include "core/meta/CameraData.h"
#include "views/EmptyAlbumText.h"

namespace {

// The views' word for nothing to show: an empty album keeps its "No Picture Files" (the grid says
// nothing), an album whose pictures the rating filter set aside says why.
TEST(EmptyAlbumText, SaysWhyNothingShows) {
    COvViewDoc album;
    EXPECT_EQ(EmptyAlbumText(&album), QStringLiteral("No Picture Files"));
    EXPECT_EQ(NoneRatedText(&album), QString());
    EXPECT_EQ(NoneRatedText(nullptr), QString());
    for (const char* name : {"a", "b"}) {
        album.AddPicture(QLatin1String(name), QStringLiteral("\\P"), QStringLiteral("jpg"));
        Image& p = *album.GetPictures().back();
        p.m_thumbnailLoaded = true;
        auto camera = std::make_shared<CameraData>();
        camera->rating = 2;
        p.m_pixels->camera = camera;
    }
    album.ShowOnlyRated(2);
    EXPECT_EQ(NoneRatedText(&album), QString()) << "pictures show";
    album.ShowOnlyRated(3);
    EXPECT_EQ(EmptyAlbumText(&album), QStringLiteral("No pictures with 3 stars or more (2 in the album)"));
    EXPECT_EQ(NoneRatedText(&album), EmptyAlbumText(&album));
}

}  // namespace
