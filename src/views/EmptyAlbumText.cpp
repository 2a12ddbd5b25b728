#include "views/EmptyAlbumText.h"

#include "album/OvViewDoc.h"
#include "res/Strings.h"

namespace {
constexpr int kNoPictureFiles = 65109;
constexpr int kNoneRated = 63238;  // "No pictures with %1 stars or more (%2 in the album)"
}  // namespace

QString NoneRatedText(const COvViewDoc* album) {
    if (!album || album->GetPictureCount() > 0 || album->AlbumPictureCount() == 0) return {};
    return res::LoadString(kNoneRated).arg(album->MinRating()).arg(album->AlbumPictureCount());
}

QString EmptyAlbumText(const COvViewDoc* album) {
    const QString none = NoneRatedText(album);
    return none.isEmpty() ? res::LoadString(kNoPictureFiles) : none;
}
